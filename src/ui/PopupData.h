#pragma once
// The pop-up request record and its nested settings records. All four records are values: copied on
// assignment and when queued, compared and hashed over their presentation fields only. The callables
// (button actions, the sound hook, the interactable check, the close action), the extra panels and
// their placement are never compared, so two requests that differ only in them are the same request
// and the pop-up queue keeps one of them.
//
// Hash codes combine the hashes of the compared fields in declaration order as h = h * 397 ^ next
// (32-bit wrap-around), starting from the first field's hash; a missing text hashes to 0, text hashes
// are FNV-1a over its bytes, so codes are the same on every run and platform.
//
// PopupText, PopupImage and PopupButton hold the scene references of one label, the picture and one
// button of the pop-up window; their SetData operations present a settings record.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/data/Color.h"
#include "platform/engine/Ref.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/RichText.h"
#include "ui/FontManager.h"

namespace kitout {

class Button;
class CanvasGroup;
class Image;
class LayoutElement;
class RectTransform;
class SceneObject;
class ShineEffect;

// The named colours of the pop-up presets.
struct PopupColors {
  static constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
  static constexpr Color grey{0.5f, 0.5f, 0.5f, 1.0f};
  static constexpr Color blue{0.0f, 0.0f, 1.0f, 1.0f};
  static constexpr Color clear{0.0f, 0.0f, 0.0f, 0.0f};
};

class PopupText {
 public:
  struct Settings {
    FontType fontType = FontType::OdudaRegular;
    std::optional<std::string> text;
    int32_t fontSize = 18;
    Color color = PopupColors::grey;
    TextAlignment textAnchor = TextAlignment::Midline;

    // FontManager's font of fontType (nullptr without a manager or such a font).
    FontAssetPtr Font() const;

    // OdudaRegular, no text, 18, grey, middle-centre.
    static Settings Default();
    // OdudaRegular, no text, 18, white, middle-left.
    static Settings DefaultLeftCentered();
    static Settings GetDefaultFontSize(int32_t size);
    static Settings GetDefaultFontSize(int32_t size, const Color& color);

    friend bool operator==(const Settings& a, const Settings& b);
    int32_t GetHashCode() const;
  };

  Ref<RichText> text;

  // Text (none or empty hides the label), font, colour, alignment and size.
  void SetData(const Settings& settings) const;
  void SetDefault() const { SetData(Settings::Default()); }
};

class PopupImage {
 public:
  struct Settings {
    bool useBackground = false;
    float imageWidth = 50.0f;
    float imageHeight = 50.0f;
    float imageBGWidth = 50.0f;
    float imageBGHeight = 50.0f;
    std::optional<std::string> spriteName;
    PopupText::Settings textSetting = PopupText::Settings::DefaultLeftCentered();
    glm::vec2 imagePivot{0.5f, 0.5f};
    Color imageColor = PopupColors::white;
    bool useShine = false;

    static Settings Default();
    // A coins reward: the cash picture on its background, labelled with the amount.
    static Settings GetDefaultCoinsRewards(int64_t coins);

    friend bool operator==(const Settings& a, const Settings& b);
    int32_t GetHashCode() const;
  };

  Ref<Image> image;  // its parent object is the picture area
  Ref<Image> background;
  Ref<LayoutElement> imageLayoutElement;
  Ref<LayoutElement> imageBGLayoutElement;
  PopupText text;
  Ref<ShineEffect> UiShiny;

  void SetData(const Settings& imageSettings) const;
};

class PopupButton {
 public:
  struct Settings {
    bool useBorder = false;
    bool useShine = false;
    bool justText = false;
    bool spritePositionRight = false;
    std::optional<std::string> text;
    std::optional<std::string> spriteName;
    float enableDelay = 0.0f;
    Color fontColor = PopupColors::white;
    std::function<void()> action;
    std::function<void()> soundAction;
    Color color = PopupColors::blue;
    std::function<bool()> UpdateInteractable;

    // Every preset starts from DisabledDefault, whose soundAction is ButtonsSoundController's
    // PlayButtonSound, bound to the instance found when the preset is read (none without one).
    static Settings DisabledDefault();
    static Settings DefaultOk();
    static Settings GreyedTexWithDelay();
    static Settings YellowClaimButton();
    static Settings YellowClaimButtonWithAd();
    static Settings GreenGet3XButtonWithAd();
    static Settings GreenButton();
    static Settings BlueButtonWithShine();
    static Settings BlueButtonWithoutShine();

    friend bool operator==(const Settings& a, const Settings& b);
    int32_t GetHashCode() const;
  };

  Ref<Button> button;  // its target graphic is the button's background
  Ref<Image> image;    // the icon
  Ref<SceneObject> border;
  Ref<ShineEffect> shiny;
  Ref<CanvasGroup> canvasGroup;

  // Presents the settings and starts the enable delay and the interactable check.
  void SetButtonDetails(const Settings& settings) const;
  // Stops the repeating interactable check of this button.
  void CancelInteractableCheck() const;

 private:
  void SetCanvasGroupActive(bool active) const;
  void SetColorToShadowIfPresent(const Settings& settings) const;
  void UpdateInteractable(bool interactable) const;
};

class PopupData {
 public:
  enum class ButtonsLayout : int32_t { Horizontal = 0, Vertical = 1 };
  enum class AdditionalContentPlacement : int32_t { Bottom = 0, Top = 1, Middle = 2 };

  bool showCloseButton = true;
  bool useLevelupParticles = false;
  int32_t priority = 0;  // lower values are shown first
  PopupText::Settings titleSettings = PopupText::Settings::DefaultLeftCentered();
  PopupText::Settings bottomDescriptionSettings = PopupText::Settings::GetDefaultFontSize(14);
  PopupText::Settings middleDescriptionSettings = PopupText::Settings::GetDefaultFontSize(14);
  PopupText::Settings topDescriptionSettings = PopupText::Settings::GetDefaultFontSize(14);
  PopupImage::Settings imageSettings = PopupImage::Settings::Default();
  PopupButton::Settings button1Settings = PopupButton::Settings::DefaultOk();
  PopupButton::Settings button2Settings = PopupButton::Settings::DisabledDefault();
  PopupButton::Settings button3Settings = PopupButton::Settings::DisabledDefault();
  ButtonsLayout buttonsLayout = ButtonsLayout::Horizontal;
  std::function<void()> closeButtonAction;  // none: the close button closes the pop-up
  Color BackgroundColor{0.0f, 0.0f, 0.0f, 0.5f};
  Color titleBackgroundColor = Color::FromBytes(255, 172, 56, 255);
  std::optional<std::vector<Ref<RectTransform>>> additionalContent;
  AdditionalContentPlacement additionalContentPlacement = AdditionalContentPlacement::Bottom;
  float elementsSpacing = 15.0f;

  // The default request (PopupData::Default).
  PopupData() = default;
  // The default request with a title and a bottom description.
  PopupData(std::string title, std::string bottomDescription);
  static PopupData Default() { return PopupData(); }

  friend bool operator==(const PopupData& a, const PopupData& b);
  int32_t GetHashCode() const;
  // By priority only: negative, zero or positive.
  int32_t CompareTo(const PopupData& other) const;
};

}  // namespace kitout

template <>
struct std::hash<kitout::PopupText::Settings> {
  size_t operator()(const kitout::PopupText::Settings& s) const noexcept { return static_cast<uint32_t>(s.GetHashCode()); }
};
template <>
struct std::hash<kitout::PopupImage::Settings> {
  size_t operator()(const kitout::PopupImage::Settings& s) const noexcept { return static_cast<uint32_t>(s.GetHashCode()); }
};
template <>
struct std::hash<kitout::PopupButton::Settings> {
  size_t operator()(const kitout::PopupButton::Settings& s) const noexcept { return static_cast<uint32_t>(s.GetHashCode()); }
};
template <>
struct std::hash<kitout::PopupData> {
  size_t operator()(const kitout::PopupData& d) const noexcept { return static_cast<uint32_t>(d.GetHashCode()); }
};
