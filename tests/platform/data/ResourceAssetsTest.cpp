// Shared assets through Resources: pictures (PNG pixels, settings, placeholders), materials, fonts,
// atlases, text files, and their use from content fields.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "platform/PlatformModule.h"
#include "platform/data/AssetFiles.h"
#include "platform/data/AssetList.h"
#include "platform/data/ContentWriter.h"
#include "platform/data/DeepCopy.h"
#include "platform/data/Instantiate.h"
#include "platform/data/TextAsset.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/FontAsset.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "platform/ui/SpriteAtlas.h"

#include <stb/stb_image_write.h>

namespace kitout::test {
namespace {

// A real PNG file image of RGBA pixels (0xRRGGBBAA, rows from the top), written by stb.
std::string Png(int32_t w, int32_t h, const std::vector<uint32_t>& rgba) {
  // The shifts run 24, 16, 8, 0, so each pixel gives its red byte first and alpha last: 0xFF0000FF
  // becomes FF 00 00 FF. That is the order stb expects for four channels, and it doesn't depend on
  // the machine's byte order.
  std::vector<uint8_t> bytes;
  for (uint32_t p : rgba)
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(p >> shift));
  std::string png;
  // stb takes a plain function pointer, so the lambda captures nothing and gets the target string
  // through the context argument. It appends rather than assigns, which also holds if stb hands
  // over the file in several pieces.
  auto append = [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size)); };
  // The 4 is the channel count and w * 4 the bytes from one row to the next, with no padding,
  // matching how the bytes were packed above.
  stbi_write_png_to_func(append, &png, w, h, 4, bytes.data(), w * 4);
  return png;
}

// 4 x 2: red, green, blue, clear on top; white, black, grey, half-transparent yellow below.
const std::vector<uint32_t> kPixels = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0x00000000,
                                       0xFFFFFFFF, 0x000000FF, 0x808080FF, 0xFFFF0080};

// Each test writes the asset files it needs under the content root, loads them through Resources,
// and then compares both the result and the complete list of logged messages.
class ResourceAssetsTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    // Template files name components such as "Image" and "AssetList" by type name, and one test
    // looks "AssetList" up here directly, so the platform types must be registered before a test
    // body runs.
    RegisterPlatformTypes(TypeRegistry::Default());
  }
  // Returns the messages themselves, not a count, so a failed comparison prints what was logged.
  // Tests that check several cases clear the log before each one.
  std::vector<std::string> Warnings() const { return m_log->Messages(LogLevel::Warning); }
};

// This test reads the project's real content folder instead of files it writes itself. Sizes,
// colours, object paths and counts below therefore have to change together with that content.
TEST_F(ResourceAssetsTest, ShowcaseSceneInContentLoadsPicturesMaterialsFontAndText) {
  Resources::Install(engine(), KITOUT_SOURCE_DIR "/content");
  ASSERT_TRUE(engine().Scenes().LoadScene("Showcase"));
  engine().FlushDeferred();
  // Comparing with an empty list instead of testing a size makes gtest print the unexpected
  // messages.
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(Warnings(), std::vector<std::string>{});

  // The coin picture's pixels, as scripts/make_pictures.py draws them: a clear corner, the gold face
  // and the darker bar in the middle.
  auto* icon = SceneObject::Find("Canvas/Panel/Money Icon")->GetComponent<Image>();
  // An ASSERT, because the lines below go through the sprite and would dereference null if the
  // picture had not been assigned.
  ASSERT_TRUE(icon && icon->GetSprite());
  const TexturePtr& coin = icon->GetSprite()->GetTexture();
  ASSERT_TRUE(coin && !coin->IsPlaceholder());
  EXPECT_EQ(coin->Width(), 64);
  EXPECT_EQ(coin->Height(), 64);
  // Four bytes a pixel, 16384 in all. Checked before the PixelAt calls so that they read from a
  // picture of the expected size.
  ASSERT_EQ(coin->Pixels().size(), 64u * 64u * 4u);
  EXPECT_EQ(coin->PixelAt(0, 0), 0x00000000u);
  EXPECT_EQ(coin->PixelAt(12, 32), 0xF8C830FFu);
  EXPECT_EQ(coin->PixelAt(32, 32), 0xD69E1CFFu);
  EXPECT_EQ(icon->GetSprite()->Size(), glm::vec2(64, 64));

  // One file, one picture: the sprite renderer shares it; the panel has its nine-slice borders.
  auto* sprite = SceneObject::Find("Coin")->GetComponent<SpriteRenderer>();
  // Compares pointers, not contents: both components must hold the very same sprite object.
  EXPECT_EQ(sprite->GetSprite(), icon->GetSprite());
  auto* panel = SceneObject::Find("Canvas/Panel")->GetComponent<Image>();
  EXPECT_EQ(panel->GetSprite()->Border(), glm::vec4(24, 24, 24, 24));
  EXPECT_EQ(sprite->EffectiveTexture(), coin);  // the material's "_BaseMap" is the same texture

  auto* ground = SceneObject::Find("Ground")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(ground->SharedMaterial());
  // The resource path is the one used for loading, relative to the content root and without the
  // file extension.
  EXPECT_EQ(ground->SharedMaterial()->ResourcePath(), "Materials/Ground");
  // "_BaseColor" and "_Color" are two names for the main colour, so both lookups must give the
  // same answer.
  EXPECT_EQ(ground->EffectiveColor("_BaseColor"), Color::FromBytes(0x8F, 0xD1, 0x8B));
  EXPECT_EQ(ground->EffectiveColor("_Color"), Color::FromBytes(0x8F, 0xD1, 0x8B));

  auto* label = SceneObject::Find("Canvas/Panel/Label")->GetComponent<RichText>();
  ASSERT_TRUE(label->Font());
  ASSERT_TRUE(label->Font()->FindFace("Bold"));
  // The face holds a resolved file path, so this checks the disk of the machine running the test.
  // A face file may come from content or from the system's fonts.
  EXPECT_TRUE(std::filesystem::is_regular_file(label->Font()->FindFace("Bold")->file));

  auto* list = SceneObject::Find("Assets")->GetComponent<AssetList>();
  // The list hands back assets of mixed kinds through a common base, so the cast also proves which
  // kind was loaded for this path.
  auto* names = dynamic_cast<const TextAsset*>(list->Find("Texts/OpponentNames"));
  ASSERT_TRUE(names);
  EXPECT_EQ(names->Text().substr(0, 11), "Alex;Bruno;");
  auto* atlas = dynamic_cast<const SpriteAtlas*>(list->Find("Pictures/Uniforms"));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->SpriteCount(), 16u);
  ASSERT_TRUE(atlas->GetSprite("Police_Head"));
  // A picture in an atlas and the same picture loaded by its own path must end in one texture; a
  // second copy of the pixels would fail this comparison.
  EXPECT_EQ(atlas->GetSprite("Police_Head")->GetTexture(), resources().LoadTexture("Pictures/Uniforms/Police_Head"));
  EXPECT_EQ(resources().LoadText("Texts/OpponentNames").get(), names);  // cached for the run
}

// A bad sidecar costs only the settings, never the picture: each faulty case expects one error
// together with the sprite that the case without a sidecar gives.
TEST_F(ResourceAssetsTest, PictureSettingsComeFromTheSidecarAndBadOnesAreReported) {
  Write("P/Tile.png", Png(4, 2, kPixels));
  // The rectangle is x, y, width, height in pixels, and the border is left, bottom, right, top.
  // The other fields are what the loaded sprite must report.
  struct Case {
    const char* sidecar;  // nullptr: none
    glm::vec4 rect;
    glm::vec2 pivot;
    float pixelsPerUnit;
    glm::vec4 border;
    const char* error;  // the logged error, or ""
  };
  // The limits follow from the 4 x 2 picture. A rectangle at x 1 with width 3 ends at 4 and fits;
  // at x 2 it would end at 5 and is refused. Borders of 3 and 3 need 6 of 4 pixels. The cut-off
  // JSON has 14 characters, so its error is at column 15, just past the end.
  const Case cases[] = {
      {nullptr, {0, 0, 4, 2}, {0.5f, 0.5f}, 100, {0, 0, 0, 0}, ""},
      {R"({"rect": [1, 0, 3, 2], "pivot": [0, 1], "pixelsPerUnit": 16, "border": [1, 0, 1, 0]})", {1, 0, 3, 2}, {0, 1}, 16,
       {1, 0, 1, 0}, ""},
      {R"({"rect": [2, 0, 3, 2]})", {0, 0, 4, 2}, {0.5f, 0.5f}, 100, {0, 0, 0, 0},
       "P/Tile.picture.json#/rect: the rectangle must lie inside the 4 x 2 texture and have a size"},
      {R"({"border": [3, 0, 3, 0]})", {0, 0, 4, 2}, {0.5f, 0.5f}, 100, {0, 0, 0, 0},
       "P/Tile.picture.json#/border: borders (left, bottom, right, top) must be 0 or more and fit inside the rectangle"},
      {R"({"pixelsPerUnit": 0})", {0, 0, 4, 2}, {0.5f, 0.5f}, 100, {0, 0, 0, 0}, "P/Tile.picture.json#/pixelsPerUnit: expected a number above 0"},
      {R"({"pivot": "middle"})", {0, 0, 4, 2}, {0.5f, 0.5f}, 100, {0, 0, 0, 0}, "P/Tile.picture.json#/pivot: expected 2 numbers"},
      {R"({"size": 3})", {0, 0, 4, 2}, {0.5f, 0.5f}, 100, {0, 0, 0, 0}, "P/Tile.picture.json#/size: unknown key \"size\""},
      {R"({"rect": [0, 0)", {0, 0, 4, 2}, {0.5f, 0.5f}, 100, {0, 0, 0, 0}, "P/Tile.picture.json: not valid JSON at line 1, column 15"},
      {R"({"pivot": [0, 1],
  "pivot": [1, 1]})", {0, 0, 4, 2}, {0.5f, 0.5f}, 100, {0, 0, 0, 0}, "P/Tile.picture.json#: duplicate key 'pivot'"},
  };
  for (const Case& c : cases) {
    // The previous case's sidecar would otherwise still be there for a case that wants none,
    // making the result depend on the order of the table.
    std::filesystem::remove(m_root / "P/Tile.picture.json");
    if (c.sidecar) Write("P/Tile.picture.json", c.sidecar);
    m_log->Clear();
    // Without this, every case after the first would get the cached sprite back and its sidecar
    // would not be read.
    resources().SetRoot(tempDir());  // a new root forgets what was loaded
    resources().SetRoot(m_root);
    SpritePtr s = resources().LoadPicture("P/Tile");
    ASSERT_TRUE(s) << c.sidecar;
    EXPECT_EQ(s->Rect(), c.rect) << c.sidecar;
    EXPECT_EQ(s->Pivot(), c.pivot) << c.sidecar;
    EXPECT_EQ(s->PixelsPerUnit(), c.pixelsPerUnit) << c.sidecar;
    EXPECT_EQ(s->Border(), c.border) << c.sidecar;
    // A case whose error text has no characters expects an empty list, not a list holding one
    // blank message. Comparing the full list also catches extra errors.
    EXPECT_EQ(Errors(), *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{}) << c.sidecar;
    // The pixels are the file's whatever the settings: rows from the top, RGBA.
    ASSERT_EQ(s->GetTexture()->Width(), 4);
    // Index i runs row by row, so i % 4 is the column and i / 4 the row: i = 5 is x 1, y 1, the
    // black pixel.
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(s->GetTexture()->PixelAt(i % 4, i / 4), kPixels[static_cast<size_t>(i)]);
  }
}

// Callers always get a sprite to draw here, even when the file is absent or unreadable. Such a
// picture counts as a warning, not an error, and the placeholder is cached like a real picture.
TEST_F(ResourceAssetsTest, MissingOrDamagedPictureGivesPlaceholderAndOneWarning) {
  std::string png = Png(4, 2, kPixels);
  // The warning is only the start of the expected message, so a case can leave out the tail, such
  // as the decoder's own reason.
  struct Case {
    const char* path;
    std::string bytes;  // empty: no file
    const char* warning;
  };
  // A PNG has an 8-byte signature and a 25-byte header chunk, so the chunk after them starts at
  // byte 33. Cutting at 40 leaves the header whole and stops 7 bytes into that next chunk.
  const Case cases[] = {
      {"UI/coin", "", "Picture 'UI/coin.png' not found; showing a placeholder"},
      {"UI/text", "hello", "Picture 'UI/text.png' cannot be used: not a PNG file; showing a placeholder"},
      {"UI/cut", png.substr(0, 40), "Picture 'UI/cut.png' cannot be used: damaged PNG"},
      {"UI/huge", [&] {
         // The width follows the 8-byte signature, the 4-byte chunk length and the 4-byte chunk
         // type, so its highest byte is at offset 16. PNG numbers are big-endian, which turns 00
         // 00 00 04 into 7F 00 00 04.
         std::string p = png;
         p[16] = '\x7f';  // width 0x7f000004 in the header
         return p;
       }(),
       "Picture 'UI/huge.png' cannot be used: "},
      // The chunk after the header claims 2 GiB: refused before the decoder sizes a buffer by it.
      {"UI/long", [&] {
         // Offset 33 is the first byte after signature and header chunk, where the next chunk's
         // 4-byte length stands. Replacing four bytes with four keeps the file's size and all
         // later offsets.
         std::string p = png;
         p.replace(33, 4, std::string("\x7f\xff\xff\xff", 4));
         return p;
       }(),
       "Picture 'UI/long.png' cannot be used: damaged PNG (a chunk longer than the file)"},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) Write(std::string(c.path) + ".png", c.bytes);
    m_log->Clear();
    SpritePtr s = resources().LoadPicture(c.path);
    ASSERT_TRUE(s) << c.path;
    EXPECT_TRUE(s->IsPlaceholder()) << c.path;
    EXPECT_EQ(resources().LoadPicture(c.path), s);  // cached: still exactly one warning
    // The texture of a refused picture is the placeholder's own, so loading by texture and by
    // picture stay in step and add no second warning.
    EXPECT_EQ(resources().LoadTexture(c.path), s->GetTexture());
    ASSERT_EQ(Warnings().size(), 1u) << c.path;
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    EXPECT_EQ(Warnings()[0].rfind(c.warning, 0), 0u) << Warnings()[0];
    EXPECT_NE(Warnings()[0].find(std::string(c.path) + ".png"), std::string::npos);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
  }
  // The placeholder is drawn: clear corners, a filled rounded rectangle, a white letter inside.
  TexturePtr t = resources().LoadTexture("UI/coin");
  ASSERT_EQ(t->Width(), 64);
  // Pixels are 0xRRGGBBAA, so the low byte is alpha. Only that is checked, as the colour of a
  // fully clear pixel is not seen.
  EXPECT_EQ(t->PixelAt(0, 0) & 0xFF, 0u);
  EXPECT_EQ(t->PixelAt(6, 32) & 0xFF, 0xFFu);
  // Shifting out alpha leaves the colour, which must not be white. A white background would make
  // the count of letter pixels below meaningless.
  EXPECT_NE(t->PixelAt(6, 32) >> 8, 0xFFFFFFu);
  int white = 0;
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) white += t->PixelAt(x, y) == 0xFFFFFFFFu;
  // A loose bound out of 4096 pixels: it proves that a letter was drawn without fixing its exact
  // shape.
  EXPECT_GT(white, 100);  // the "C" of "coin"
  // Another first letter draws other pixels.
  EXPECT_NE(asset_files::MakePlaceholder("Hat")->Pixels(), asset_files::MakePlaceholder("Coin")->Pixels());
}

TEST_F(ResourceAssetsTest, EveryCutOrFlippedPngGivesAPicture) {
  // Damaged files of every length and with flipped bytes decode or are refused with a reason, never
  // crash (run this under the sanitize preset); Resources shows the placeholder for the refused ones.
  const std::string png = Png(4, 2, kPixels);
  int refused = 0;
  // Starting at 0 includes the empty file, and the last cut lacks just one byte. The whole,
  // unchanged file is not among the inputs.
  for (size_t i = 0; i < png.size(); ++i) {
    std::string cut = png.substr(0, i);
    std::string flipped = png;
    // XOR with a non-zero value changes the byte whatever it was, so the flipped copy always
    // differs from the original.
    flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    for (const std::string& bytes : {cut, flipped}) {
      std::string why;
      // Calls the decoder directly, with no files or cache between, so each input is decoded anew.
      // The view points into the loop's string, which outlives the call.
      auto t = asset_files::DecodePng("x", {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, why);
      if (!t) {
        ++refused;
        EXPECT_FALSE(why.empty());
      } else {
        // An accepted picture must have a buffer that fits its stated size, since a flipped header
        // byte may change width or height.
        EXPECT_EQ(t->Pixels().size(), static_cast<size_t>(t->Width()) * static_cast<size_t>(t->Height()) * 4u);
      }
    }
  }
  // Each length gives one cut file and all of them must be refused, even the one short of its last
  // byte. Flipped files may go either way, so this is a lower bound.
  EXPECT_GE(refused, static_cast<int>(png.size()));  // every cut file at least
}

TEST_F(ResourceAssetsTest, MaterialsReadColoursFloatsTexturesAndAliasesReachTheMainProperties) {
  Write("P/Tile.png", Png(4, 2, kPixels));
  // The file uses the names "_Color" and "_MainTex" on purpose, while the checks below also ask
  // for "_BaseColor" and "_BaseMap". A null texture is accepted and doesn't make the load fail.
  Write("M/Gate.material.json", R"({"shader": "Toon", "renderQueue": 3000,
    "colors": {"_Color": [1, 0, 0, 1], "_EmissionColor": "#00FF0080"}, "floats": {"_Glow": 0.5},
    "textures": {"_MainTex": "P/Tile", "_Detail": null}})");
  MaterialPtr m = resources().LoadMaterial("M/Gate");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->Shader(), "Toon");
  EXPECT_EQ(m->RenderQueue(), 3000);
  EXPECT_EQ(m->GetColor("_BaseColor"), colors::kRed);  // "_Color" in the file is the main colour
  EXPECT_EQ(m->GetColor(), colors::kRed);
  // The last two hex digits are alpha: 80 is 128.
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color::FromBytes(0, 255, 0, 128));
  EXPECT_FLOAT_EQ(m->GetFloat("_Glow"), 0.5f);
  EXPECT_EQ(m->MainTexture(), resources().LoadTexture("P/Tile"));
  EXPECT_EQ(m->GetTexture("_BaseMap"), m->GetTexture("_MainTex"));
  // Same pointer on a second load. Renderers share this object, so changing it would change all
  // its users.
  EXPECT_EQ(resources().LoadMaterial("M/Gate"), m);

  // Overrides by either name change what a renderer draws, over the shared material.
  auto* r = SceneObject::Create("r")->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(m);
  struct Case {
    const char* property;
    Color color;
  };
  // The names alternate so that each override has to replace the one set under the other name. If
  // the two were kept apart, the green from "_BaseColor" could still win over the white set last
  // through "_Color".
  const Case cases[] = {{"_Color", colors::kBlue}, {"_BaseColor", colors::kGreen}, {"_Color", colors::kWhite}};
  for (const Case& c : cases) {
    MaterialPropertyBlock block;
    // Starts from the renderer's present block, so overrides of earlier cases are still in it when
    // the next colour is set.
    r->GetPropertyBlock(block);
    block.SetColor(c.property, c.color);
    r->SetPropertyBlock(block);
    EXPECT_EQ(r->EffectiveColor(), c.color) << c.property;
    EXPECT_EQ(r->EffectiveColor("_Color"), c.color) << c.property;
    EXPECT_EQ(r->EffectiveColor("_BaseColor"), c.color) << c.property;
  }
  // Three overrides later the shared material is still red: blocks belong to the renderer.
  EXPECT_EQ(m->GetColor(), colors::kRed);
  // An empty block drops the overrides. The last one, white, would otherwise hide the black set on
  // the material next.
  r->SetPropertyBlock(MaterialPropertyBlock());
  r->GetMaterial()->SetColor("_Color", colors::kBlack);  // the renderer's own copy
  EXPECT_EQ(r->EffectiveColor(), colors::kBlack);
  EXPECT_EQ(m->GetColor(), colors::kRed);
  // A sprite renderer's tint multiplies its colour by the effective one.
  auto* sr = SceneObject::Create("s")->AddComponent<SpriteRenderer>();
  sr->SetColor(Color{0.5f, 1, 1, 1});
  MaterialPropertyBlock tint;
  tint.SetColor("_Color", Color{1, 0.5f, 1, 1});
  sr->SetPropertyBlock(tint);
  // Channel by channel: red 0.5 * 1 and green 1 * 0.5 both give 0.5, while blue and alpha stay 1.
  // Halves are exact in floating point, so plain equality works.
  EXPECT_EQ(sr->DrawColor(), (Color{0.5f, 0.5f, 1, 1}));
}

TEST_F(ResourceAssetsTest, BrokenAssetFilesGiveNothingAndOneErrorWithThePointer) {
  // The text begins with a zero byte, so it is written with an explicit length below; as a plain C
  // string it would end at once.
  const char* fake = "\x00\x01\x00\x00 not really a font but it starts like one";
  Write("F/Face.ttf", std::string(fake, 40));
  // The last four bytes are the number of faces, 2, so indexes 0 and 1 exist. The case with index
  // 2 is refused, and the good font further down uses index 1.
  Write("F/Col.ttc", std::string("ttcf\x00\x01\x00\x00\x00\x00\x00\x02", 12));
  Write("F/Text.ttf", "plain text");
  struct Case {
    AssetKind kind;
    const char* file;
    const char* text;
    const char* error;
  };
  // Each text has one fault, and the part after '#' is the JSON pointer to it; an empty pointer
  // means the whole document. In the atlas with "P/One" and "Q/One", neither entry has a name, so
  // both take the last path segment, "One", and clash.
  const Case cases[] = {
      {AssetKind::Material, "M/A.material.json", R"({"colors": {"_BaseColor": "red"}})",
       "M/A.material.json#/colors/_BaseColor: expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
      {AssetKind::Material, "M/B.material.json", R"({"floats": {"_Glow": "x"}})", "M/B.material.json#/floats/_Glow: expected a number"},
      {AssetKind::Material, "M/C.material.json", R"({"textures": {"_BaseMap": "../../etc/passwd"}})",
       "M/C.material.json#/textures/_BaseMap: path \"../../etc/passwd\" is not allowed"},
      {AssetKind::Material, "M/D.material.json", R"({"shader": "", "colour": 1})", "M/D.material.json#/colour: unknown key \"colour\""},
      {AssetKind::Material, "M/E.material.json", R"([1, 2])", "M/E.material.json#: expected an object"},
      {AssetKind::Material, "M/F.material.json", R"({"renderQueue": 2.5})", "M/F.material.json#/renderQueue: expected an integer from 0 to 5000"},
      {AssetKind::Font, "F/A.font.json", R"({"faces": []})", "F/A.font.json#/faces: expected a list of faces"},
      {AssetKind::Font, "F/B.font.json", R"({"faces": [{"style": "Regular", "file": "Nope.ttf"}]})",
       "F/B.font.json#/faces/0/file: no font file 'Nope.ttf' in content or the system's fonts"},
      {AssetKind::Font, "F/C.font.json", R"({"faces": [{"style": "Regular", "file": "Text.ttf"}]})",
       "F/C.font.json#/faces/0/file: 'Text.ttf' is not a font file"},
      {AssetKind::Font, "F/D.font.json", R"({"faces": [{"style": "R", "file": "Face.ttf"}, {"style": "R", "file": "Face.ttf"}]})",
       "F/D.font.json#/faces/1/style: style \"R\" is listed twice"},
      {AssetKind::Font, "F/E.font.json", R"({"faces": [{"style": "R", "file": "Col.ttc", "index": 2}]})",
       "F/E.font.json#/faces/0/index: 'Col.ttc' has 2 face(s)"},
      {AssetKind::Font, "F/G.font.json", R"({"faces": [{"file": "Face.ttf"}]})", "F/G.font.json#/faces/0: a face needs \"style\" and \"file\""},
      {AssetKind::Atlas, "A/A.atlas.json", R"({"pictures": [{"name": "x", "rect": [0, 0, 1, 1]}]})",
       "A/A.atlas.json#/pictures/0: a picture needs \"picture\", or a \"texture\" for the atlas"},
      {AssetKind::Atlas, "A/B.atlas.json", R"({"pictures": [{"picture": "P/One"}, {"picture": "Q/One"}]})",
       "A/B.atlas.json#/pictures/1/name: \"One\" is listed twice"},
      {AssetKind::Atlas, "A/C.atlas.json", R"({"pictures": [[[[[[[[[[[[1]]]]]]]]]]]]})", "A/C.atlas.json#/pictures/0: expected an object"},
      {AssetKind::AudioClip, "S/A.wav", "RIFF", "S/A.wav: not a RIFF WAVE file"},
      {AssetKind::Font, "F/Text2.ttf", "plain text", "F/Text2.ttf: 'Text2.ttf' is not a font file"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    std::string path(c.file);
    // Loading wants the path without extension, so everything from the first dot goes:
    // "M/A.material.json" becomes "M/A". This works because no folder or file name in the table
    // has another dot.
    path.resize(path.find('.'));
    m_log->Clear();
    EXPECT_EQ(resources().LoadShared(c.kind, path), nullptr) << c.file;
    EXPECT_EQ(resources().LoadShared(c.kind, path), nullptr) << c.file;  // reported once
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error}) << c.file;
  }
  // The good ones: a content font file, and a face of a collection.
  Write("F/Good.font.json", R"({"faces": [{"style": "Regular", "file": "Face.ttf"}, {"style": "Alt", "file": "Col.ttc", "index": 1}], "lineSpacing": 1.5})");
  FontAssetPtr font = resources().LoadFont("F/Good");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->Faces().size(), 2u);
  // "Face.ttf" was named without a folder and is found next to the font file that lists it, in F.
  EXPECT_EQ(font->FindFace("Regular")->file, (m_root / "F/Face.ttf").string());
  EXPECT_EQ(font->FindFace("Alt")->index, 1);
  EXPECT_FLOAT_EQ(font->LineSpacing(), 1.5f);
  ASSERT_TRUE(resources().LoadFont("F/Face"));  // a font file on its own is one regular face
  EXPECT_EQ(resources().LoadFont("F/Face")->FaceFile(), (m_root / "F/Face.ttf").string());
}

// In a JSON pointer '~' is written ~0 and '/' is written ~1, so a member name can't be taken for a
// path step. The key "~/~1" therefore becomes ~0~1~01. The quoted key in the message stays as it
// was in the file.
TEST_F(ResourceAssetsTest, PointersInSettingsErrorsEscapeTildeAndSlashInMemberNames) {
  // The atlas case names this picture as its texture, and the last case gives it a faulty sidecar;
  // without the file their messages would be about something else.
  Write("P/Tile.png", Png(4, 2, kPixels));
  struct Case {
    AssetKind kind;
    const char* file;
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {AssetKind::Material, "M/A.material.json", R"({"colo~s": {}})", "M/A.material.json#/colo~0s: unknown key \"colo~s\""},
      {AssetKind::Material, "M/B.material.json", R"({"colors": {"a/b": 1}})",
       "M/B.material.json#/colors/a~1b: expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]"},
      {AssetKind::Material, "M/C.material.json", R"({"floats": {"~/~1": "x"}})", "M/C.material.json#/floats/~0~1~01: expected a number"},
      {AssetKind::Material, "M/D.material.json", R"({"colors": {"_Tint": [1, 1, "x", 1]}})", "M/D.material.json#/colors/_Tint/2: expected a number"},
      {AssetKind::Font, "F/A.font.json", R"({"faces": [{"style": "R", "fi/le": "Face.ttf"}]})",
       "F/A.font.json#/faces/0/fi~1le: unknown key \"fi/le\""},
      {AssetKind::Atlas, "A/A.atlas.json", R"({"texture": "P/Tile", "pictures": [{"name": "x", "rect": [0, 0, 1, 1], "~": 1}]})",
       "A/A.atlas.json#/pictures/0/~0: unknown key \"~\""},
      {AssetKind::Picture, "P/Tile.picture.json", R"({"/": 1})", "P/Tile.picture.json#/~1: unknown key \"/\""},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    std::string path(c.file);
    path.resize(path.find('.'));
    m_log->Clear();
    // The result is not checked, since it differs by kind: a picture survives a bad sidecar, while
    // the others give null.
    resources().LoadShared(c.kind, path);
    EXPECT_EQ(Errors(), std::vector<std::string>{c.error}) << c.file;
  }
}

// An atlas entry is either a rectangle of the atlas's own texture or a reference to a separate
// picture file. This atlas mixes two of each.
TEST_F(ResourceAssetsTest, AtlasHoldsRegionsAndPictureFilesByName) {
  Write("P/Sheet.png", Png(4, 2, kPixels));
  Write("P/One.png", Png(4, 2, kPixels));
  Write("P/One.picture.json", R"({"pivot": [0, 0]})");
  Write("A/Icons.atlas.json", R"({"texture": "P/Sheet", "pixelsPerUnit": 32, "pictures": [
    {"name": "left", "rect": [0, 0, 2, 2], "border": [1, 0, 0, 0]},
    {"name": "right", "rect": [2, 0, 2, 2], "pixelsPerUnit": 8},
    {"picture": "P/One"}, {"name": "other", "picture": "P/One"}]})");
  SpriteAtlasPtr atlas = resources().LoadAtlas("A/Icons");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(atlas->SpriteCount(), 4u);
  EXPECT_EQ(atlas->GetSprite("left")->Rect(), glm::vec4(0, 0, 2, 2));
  EXPECT_EQ(atlas->GetSprite("left")->Border(), glm::vec4(1, 0, 0, 0));
  // "left" gives no value and takes the atlas's 32; "right" sets its own 8, which wins.
  EXPECT_FLOAT_EQ(atlas->GetSprite("left")->PixelsPerUnit(), 32.0f);
  EXPECT_FLOAT_EQ(atlas->GetSprite("right")->PixelsPerUnit(), 8.0f);
  EXPECT_EQ(atlas->GetSprite("left")->GetTexture(), atlas->GetSprite("right")->GetTexture());
  // This entry has no "name", so it is found under the last segment of its path, "P/One".
  ASSERT_TRUE(atlas->GetSprite("One"));
  EXPECT_EQ(atlas->GetSprite("One")->Pivot(), glm::vec2(0, 0));  // the picture's own settings
  // The same file may be listed twice under different names, and both entries share its texture.
  EXPECT_EQ(atlas->GetSprite("other")->GetTexture(), resources().LoadTexture("P/One"));
}

TEST_F(ResourceAssetsTest, TextFilesAreRawTextInExtensionOrder) {
  Write("T/Names.csv", "csv");
  Write("T/Names.json", "[\"json\"]");
  // Starts with a UTF-8 byte order mark and uses CRLF line ends. The mark must go, but the line
  // ends must come through unchanged.
  Write("T/Table.csv", "\xEF\xBB\xBFtag,en,es\r\nhello,Hello,Hola\r\n");
  ASSERT_TRUE(resources().LoadText("T/Names"));
  EXPECT_EQ(resources().LoadText("T/Names")->Text(), "[\"json\"]");  // .json before .csv
  EXPECT_EQ(resources().LoadText("T/Table")->Text(), "tag,en,es\r\nhello,Hello,Hola\r\n");  // BOM dropped
  EXPECT_EQ(resources().LoadText("T/None"), nullptr);
  EXPECT_EQ(resources().LoadText("../T/Names"), nullptr);
  // One message for the last two loads: a missing text file gives null silently, while a path that
  // climbs out with ".." is an error.
  EXPECT_EQ(Errors(), std::vector<std::string>{"Resource path '../T/Names' is not allowed"});
}

// Follows asset references all the way round: from template JSON into live components, back to
// JSON, and into a second copy. At each stage the shared asset must be the same object, not a
// duplicate.
TEST_F(ResourceAssetsTest, ContentFieldsReferToAssetsWriteThemBackAndDeepCopyShares) {
  Write("P/Tile.png", Png(4, 2, kPixels));
  Write("M/Red.material.json", R"({"colors": {"_BaseColor": "#FF0000"}})");
  Write("T/Names.txt", "Ana\nBea\n");
  Write("Thing.template.json", R"({"objects": [{"name": "Thing", "components": [
    {"type": "Image", "fields": {"sprite": {"asset": "P/Tile"}}},
    {"type": "MeshRenderer", "fields": {"material": {"asset": "M/Red"}}},
    {"type": "AssetList", "fields": {"assets": [{"asset": "T/Names"}, {"asset": "M/Red"}, {"asset": "P/Tile"}]}}]}]})");
  Template* t = resources().Load<Template>("Thing");
  ASSERT_TRUE(t);
  ASSERT_EQ(Errors(), std::vector<std::string>{});
  SceneObject* thing = Instantiate(*t);
  auto* image = thing->GetComponent<Image>();
  EXPECT_EQ(image->GetSprite(), resources().LoadPicture("P/Tile"));
  EXPECT_EQ(thing->GetComponent<MeshRenderer>()->SharedMaterial(), resources().LoadMaterial("M/Red"));
  auto* list = thing->GetComponent<AssetList>();
  ASSERT_EQ(list->assets.size(), 3u);
  EXPECT_TRUE(dynamic_cast<const TextAsset*>(list->assets[0].get()));  // a general member takes the kind whose file is there
  EXPECT_TRUE(dynamic_cast<const Material*>(list->assets[1].get()));
  EXPECT_TRUE(dynamic_cast<const Sprite*>(list->assets[2].get()));

  // Fields are written back by resource path, and read again to the same shared assets.
  std::string json = WriteTemplateJson(thing);
  // The quotes are part of the search, so the path has to be a whole JSON string and not a piece
  // of a longer one.
  for (const char* path : {"\"T/Names\"", "\"M/Red\"", "\"P/Tile\""}) EXPECT_NE(json.find(path), std::string::npos) << json;
  std::string error;
  // Parses the text straight from memory; the file name is only passed along and no such file is
  // written.
  auto doc = resources().ReadDocumentText(json, "Again.template.json", ContentKind::Template, error);
  ASSERT_TRUE(doc) << error;
  Template again("Again", doc);
  SceneObject* copy = Instantiate(again);
  // Compares the lists element by element as pointers, so equal content in separate assets would
  // not be enough.
  EXPECT_EQ(copy->GetComponent<AssetList>()->assets, list->assets);

  // A deep copy of a value holding assets shares the assets (they are not values).
  const FieldInfo* f = TypeRegistry::Default().Find("AssetList")->FindField("assets");
  // A void pointer carries no type, so the component is first converted to its Object base.
  // Passing the AssetList pointer directly could give another address if the base is not at its
  // start.
  Value held = f->get(static_cast<const void*>(static_cast<Object*>(list)));
  Value copied = DeepCopy(held);
  ASSERT_TRUE(copied.AsList());
  // The copied list is a new container, yet the next check finds the same asset inside it.
  EXPECT_NE(copied.AsList(), held.AsList());
  EXPECT_EQ((*copied.AsList())[2].AsObject(), list->assets[2].get());

  // A member of one kind refuses a file of another: a material member with only a picture there.
  Write("Bad.template.json", R"({"objects": [{"name": "B", "components": [
    {"type": "MeshRenderer", "fields": {"material": {"asset": "P/Tile"}}}]}]})");
  // One bad reference refuses the whole template; it is not loaded with an empty material.
  EXPECT_EQ(resources().Load<Template>("Bad"), nullptr);
  EXPECT_EQ(Errors(), std::vector<std::string>{
      "Bad.template.json#/objects/0/components/0/fields/material/asset: no material file at 'P/Tile'"});
}

}  // namespace
}  // namespace kitout::test
