/*
 * Gives the render module's types the names by which content and other users of the registry reach
 * them. One call registers enums, shared assets, plain value records and components, and binds
 * each name to a getter and, where writing is allowed, a setter. Value types come ahead of the
 * components whose properties use them: ViewRect before Camera, and the curve, gradient and burst
 * records before ParticleSystem. Nothing is kept here; the registry passed in receives it all.
 */
#include "platform/render/RenderRegistration.h"

#include "platform/data/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace kitout {
// The strings are separate from the C++ identifiers, so a member can be renamed in C++ without
// touching content, while changing a string breaks the content that uses it. A second template
// argument names the base type, and Renderer is registered before the three classes that name it.
void RegisterRenderTypes(TypeRegistry& r) {
  // C++ cannot list an enum's members by itself, so each is named by hand. A new enumerator needs
  // its own Member call here before it can be used by name.
  r.Enum<RenderingPath>("RenderingPath")
      .Member("UsePlayerSettings", RenderingPath::UsePlayerSettings).Member("VertexLit", RenderingPath::VertexLit)
      .Member("Forward", RenderingPath::Forward).Member("DeferredLighting", RenderingPath::DeferredLighting)
      .Member("DeferredShading", RenderingPath::DeferredShading);
  // These names are the values of the "shape" property of MeshRenderer below.
  r.Enum<MeshShape>("MeshShape")
      .Member("Box", MeshShape::Box).Member("Sphere", MeshShape::Sphere).Member("Cylinder", MeshShape::Cylinder)
      .Member("Capsule", MeshShape::Capsule).Member("Quad", MeshShape::Quad).Member("Plane", MeshShape::Plane);
  // Choosing Callback only selects the action. The listeners are attached in C++ through
  // OnParticleSystemStopped, which is not among the properties registered for ParticleSystem.
  r.Enum<ParticleSystemStopAction>("ParticleSystemStopAction")
      .Member("None", ParticleSystemStopAction::None).Member("Disable", ParticleSystemStopAction::Disable)
      .Member("Destroy", ParticleSystemStopAction::Destroy).Member("Callback", ParticleSystemStopAction::Callback);
  // MainModule starts as Local, so a system that leaves simulationSpace alone has particles that
  // follow its object.
  r.Enum<ParticleSystemSimulationSpace>("ParticleSystemSimulationSpace")
      .Member("Local", ParticleSystemSimulationSpace::Local).Member("World", ParticleSystemSimulationSpace::World);
  // The member with value zero is StopEmittingAndClear, while ParticleSystem::Stop defaults to
  // StopEmitting, so a zero value does not mean the same as leaving the argument out.
  r.Enum<ParticleSystemStopBehavior>("ParticleSystemStopBehavior")
      .Member("StopEmittingAndClear", ParticleSystemStopBehavior::StopEmittingAndClear)
      .Member("StopEmitting", ParticleSystemStopBehavior::StopEmitting);

  // Shared assets loaded by Resources; members of these types take {"asset": path} in content.
  r.Class<Texture, Asset>("Texture")
      .Property("width", &Texture::Width)
      .Property("height", &Texture::Height)
      .Factory(nullptr);
  // All four properties are read-only, and the null factory gives the registry no way to make a
  // sprite itself. "rect" reports just the size part of the rectangle: for a Rect() of (16, 32,
  // 64, 48) it reads (64, 48).
  r.Class<Sprite, Asset>("Sprite")
      .Property("texture", &Sprite::GetTexture)
      .Property("rect", [](const Sprite& s) { return glm::vec2(s.Rect().z, s.Rect().w); })
      .Property("pivot", &Sprite::Pivot)
      .Property("pixelsPerUnit", &Sprite::PixelsPerUnit)
      .Factory(nullptr);
  // These setters act on the shared asset, so a change shows on every renderer that uses the
  // material. To change one renderer alone, go through the "color" property of Renderer, which
  // works on its own copy.
  r.Class<Material, Asset>("Material")
      .Property("shader", &Material::Shader, &Material::SetShader)
      .Property("color", [](const Material& m) { return m.GetColor(); }, [](Material& m, Color c) { m.SetColor(c); })
      .Property("mainTexture", &Material::MainTexture, &Material::SetMainTexture)
      .Property("renderQueue", &Material::RenderQueue, &Material::SetRenderQueue)
      .Factory(nullptr);

  // A camera's part of the screen in viewport units, from the bottom-left: {"x", "y", "width", "height"}.
  r.Record<ViewRect>("ViewRect")
      .Field("x", &ViewRect::x).Field("y", &ViewRect::y)
      .Field("width", &ViewRect::width).Field("height", &ViewRect::height);
  // "main" is a value of the type, not of one camera, and has no setter. "rect" takes the ViewRect
  // record registered just above, and "renderingPath" the names of the first enum.
  r.Class<Camera>("Camera")
      .Property("fieldOfView", &Camera::FieldOfView, &Camera::SetFieldOfView)
      .Property("orthographic", &Camera::Orthographic, &Camera::SetOrthographic)
      .Property("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize)
      .Property("nearClipPlane", &Camera::NearClipPlane, &Camera::SetNearClipPlane)
      .Property("farClipPlane", &Camera::FarClipPlane, &Camera::SetFarClipPlane)
      .Property("depth", &Camera::Depth, &Camera::SetDepth)
      .Property("cullingMask", &Camera::CullingMask, &Camera::SetCullingMask)
      // Also the camera's clear setting: a transparent background clears nothing, so the camera
      // draws over the cameras below it.
      .Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor)
      .Property("rect", &Camera::Rect, &Camera::SetRect)
      .Property("renderingPath", &Camera::GetRenderingPath, &Camera::SetRenderingPath)
      .StaticValue("main", &Camera::Main);

  // "material" and "materials" deal in shared materials, but writing "color" calls GetMaterial,
  // which first replaces a shared material with a private copy. Reading "color" makes no copy and
  // gives white when there is no material. Order matters: assigning "material" after "color"
  // discards the tinted copy and its colour with it, so set the material first.
  r.Class<Renderer>("Renderer")
      .Property("sortingOrder", &Renderer::SortingOrder, &Renderer::SetSortingOrder)
      .Property("material", &Renderer::SharedMaterial, &Renderer::SetSharedMaterial)
      .Property("materials", &Renderer::SharedMaterials, &Renderer::SetSharedMaterials)
      // The main colour of the renderer's own material copy.
      .Property("color", [](const Renderer& x) { return x.SharedMaterial() ? x.SharedMaterial()->GetColor() : colors::kWhite; },
                [](Renderer& x, Color c) { x.GetMaterial()->SetColor(c); });
  // "shape" is one of the MeshShape names, not a mesh asset.
  r.Class<MeshRenderer, Renderer>("MeshRenderer")
      .Property("shape", &MeshRenderer::Shape, &MeshRenderer::SetShape)
      .Property("castShadows", &MeshRenderer::CastShadows, &MeshRenderer::SetCastShadows);
  // "color" has the same name as the property of Renderer but is bound to the sprite renderer's
  // own GetColor and SetColor instead of the lambdas that read and copy the material.
  r.Class<SpriteRenderer, Renderer>("SpriteRenderer")
      .Property("sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite)
      .Property("color", &SpriteRenderer::GetColor, &SpriteRenderer::SetColor)
      .Property("flipX", &SpriteRenderer::FlipX, &SpriteRenderer::SetFlipX)
      .Property("flipY", &SpriteRenderer::FlipY, &SpriteRenderer::SetFlipY);
  // The "positions" getter returns a copy of the list, so editing the result does not move the
  // line. Change the copy and write the whole list back.
  r.Class<LineRenderer, Renderer>("LineRenderer")
      .Property("positions", [](const LineRenderer& l) { return l.Positions(); },
                [](LineRenderer& l, std::vector<glm::vec3> p) { l.SetPositions(p); })
      .Property("useWorldSpace", &LineRenderer::UseWorldSpace, &LineRenderer::SetUseWorldSpace)
      .Property("startWidth", &LineRenderer::StartWidth, &LineRenderer::SetStartWidth)
      .Property("endWidth", &LineRenderer::EndWidth, &LineRenderer::SetEndWidth)
      .Property("startColor", &LineRenderer::StartColor, &LineRenderer::SetStartColor)
      .Property("endColor", &LineRenderer::EndColor, &LineRenderer::SetEndColor)
      .Property("loop", &LineRenderer::Loop, &LineRenderer::SetLoop);

  // These are the modes of MinMaxCurve, the value type of settings such as startSpeed and
  // rateOverTime. The record below uses them for its "mode".
  r.Enum<MinMaxMode>("MinMaxMode")
      .Member("Constant", MinMaxMode::Constant).Member("Curve", MinMaxMode::Curve)
      .Member("TwoCurves", MinMaxMode::TwoCurves).Member("TwoConstants", MinMaxMode::TwoConstants);
  // "curve" is the single curve of the Curve mode (the same as curveMax).
  r.Record<MinMaxCurve>("MinMaxCurve")
      .Property("mode", &MinMaxCurve::Mode, &MinMaxCurve::SetMode)
      .Property("constant", &MinMaxCurve::Constant, &MinMaxCurve::SetConstant)
      .Property("constantMin", &MinMaxCurve::ConstantMin, &MinMaxCurve::SetConstantMin)
      .Property("constantMax", &MinMaxCurve::ConstantMax, &MinMaxCurve::SetConstantMax)
      .Property("curveMultiplier", &MinMaxCurve::CurveMultiplier, &MinMaxCurve::SetCurveMultiplier)
      .Property("curveMin", &MinMaxCurve::CurveMin, &MinMaxCurve::SetCurveMin)
      .Property("curveMax", &MinMaxCurve::CurveMax, &MinMaxCurve::SetCurveMax)
      .Property("curve", &MinMaxCurve::GetCurve, &MinMaxCurve::SetCurveMax);
  // Field binds a data member directly, so no setter runs when a key's time or colour is written.
  // Keys reach a gradient as a list, through SetKeys in the next record.
  r.Record<Gradient::Key>("GradientKey")
      .Field("time", &Gradient::Key::time)
      .Field("color", &Gradient::Key::color);
  // The key list is read and written as a whole; there is no property for a single key.
  r.Record<Gradient>("Gradient").Property("keys", &Gradient::Keys, &Gradient::SetKeys);
  // The enum is nested in MinMaxGradient, so its registered name carries the class name to stay
  // distinct from MinMaxMode. "Color" and "Gradient" here are modes, not the types of those names.
  r.Enum<MinMaxGradient::Mode>("MinMaxGradientMode")
      .Member("Color", MinMaxGradient::Mode::Color).Member("Gradient", MinMaxGradient::Mode::Gradient)
      .Member("TwoColors", MinMaxGradient::Mode::TwoColors).Member("TwoGradients", MinMaxGradient::Mode::TwoGradients);
  // "color" is the single colour of the Color mode (the same as colorMax), "gradient" the single
  // gradient of the Gradient mode (the same as gradientMax).
  r.Record<MinMaxGradient>("MinMaxGradient")
      .Property("mode", &MinMaxGradient::GetMode, &MinMaxGradient::SetMode)
      .Property("color", &MinMaxGradient::GetColor, &MinMaxGradient::SetColorMax)
      .Property("colorMin", &MinMaxGradient::ColorMin, &MinMaxGradient::SetColorMin)
      .Property("colorMax", &MinMaxGradient::ColorMax, &MinMaxGradient::SetColorMax)
      .Property("gradient", &MinMaxGradient::GetGradient, &MinMaxGradient::SetGradientMax)
      .Property("gradientMin", &MinMaxGradient::GradientMin, &MinMaxGradient::SetGradientMin)
      .Property("gradientMax", &MinMaxGradient::GradientMax, &MinMaxGradient::SetGradientMax);
  // The type decides which shape settings matter: shapeAngle belongs to Cone and shapeBoxSize to
  // Box, while the round shapes use shapeRadius.
  r.Enum<ParticleSystem::ShapeType>("ParticleSystemShapeType")
      .Member("Sphere", ParticleSystem::ShapeType::Sphere).Member("Hemisphere", ParticleSystem::ShapeType::Hemisphere)
      .Member("Cone", ParticleSystem::ShapeType::Cone).Member("Circle", ParticleSystem::ShapeType::Circle)
      .Member("Box", ParticleSystem::ShapeType::Box);
  // Times are in seconds of system time. With time 1, cycleCount 3 and repeatInterval 0.5 the
  // burst fires at 1, 1.5 and 2. A burst left at its defaults fires once at time 0 with a count of
  // 30.
  r.Record<ParticleSystem::Burst>("ParticleSystemBurst")
      .Field("time", &ParticleSystem::Burst::time)
      .Field("count", &ParticleSystem::Burst::count)
      .Field("cycleCount", &ParticleSystem::Burst::cycleCount)
      .Field("repeatInterval", &ParticleSystem::Burst::repeatInterval)
      .Field("probability", &ParticleSystem::Burst::probability);

  using PS = ParticleSystem;
  // The settings sit in nested module structs, out of reach of a plain member pointer, so lambdas
  // flatten them: "shapeRadius" is Shape().radius. Getters return copies, so a changed curve or
  // burst list must be written back whole, and setters store values without range checks.
  // "startColor" carries one colour, and writing it replaces the whole MinMaxGradient, including a
  // gradient set in C++; "colorOverLifetime" carries the full gradient. The cast picks the Emit
  // overload that takes just a count. Member pointers do not carry the default of withChildren in
  // Play and Clear.
  r.Class<PS>("ParticleSystem")
      .Property("duration", [](const PS& p) { return p.Main().duration; }, [](PS& p, float v) { p.Main().duration = v; })
      .Property("loop", [](const PS& p) { return p.Main().loop; }, [](PS& p, bool v) { p.Main().loop = v; })
      .Property("playOnAwake", [](const PS& p) { return p.Main().playOnAwake; }, [](PS& p, bool v) { p.Main().playOnAwake = v; })
      .Property("startDelay", [](const PS& p) { return p.Main().startDelay; },
                [](PS& p, MinMaxCurve v) { p.Main().startDelay = std::move(v); })
      .Property("startLifetime", [](const PS& p) { return p.Main().startLifetime; },
                [](PS& p, MinMaxCurve v) { p.Main().startLifetime = std::move(v); })
      .Property("startSpeed", [](const PS& p) { return p.Main().startSpeed; },
                [](PS& p, MinMaxCurve v) { p.Main().startSpeed = std::move(v); })
      .Property("startSize", [](const PS& p) { return p.Main().startSize; },
                [](PS& p, MinMaxCurve v) { p.Main().startSize = std::move(v); })
      .Property("startColor", [](const PS& p) { return p.Main().startColor.GetColor(); },
                [](PS& p, Color v) { p.Main().startColor = v; })
      .Property("gravityModifier", [](const PS& p) { return p.Main().gravityModifier; },
                [](PS& p, MinMaxCurve v) { p.Main().gravityModifier = std::move(v); })
      .Property("maxParticles", [](const PS& p) { return p.Main().maxParticles; }, [](PS& p, int32_t v) { p.Main().maxParticles = v; })
      .Property("simulationSpace", [](const PS& p) { return p.Main().simulationSpace; },
                [](PS& p, ParticleSystemSimulationSpace v) { p.Main().simulationSpace = v; })
      .Property("stopAction", [](const PS& p) { return p.Main().stopAction; },
                [](PS& p, ParticleSystemStopAction v) { p.Main().stopAction = v; })
      .Property("emissionEnabled", [](const PS& p) { return p.Emission().enabled; },
                [](PS& p, bool v) { p.Emission().enabled = v; })
      .Property("rateOverTime", [](const PS& p) { return p.Emission().rateOverTime; },
                [](PS& p, MinMaxCurve v) { p.Emission().rateOverTime = std::move(v); })
      .Property("bursts", [](const PS& p) { return p.Emission().bursts; },
                [](PS& p, std::vector<ParticleSystem::Burst> v) { p.Emission().bursts = std::move(v); })
      .Property("shapeEnabled", [](const PS& p) { return p.Shape().enabled; }, [](PS& p, bool v) { p.Shape().enabled = v; })
      .Property("shapeType", [](const PS& p) { return p.Shape().type; }, [](PS& p, PS::ShapeType v) { p.Shape().type = v; })
      .Property("shapeRadius", [](const PS& p) { return p.Shape().radius; }, [](PS& p, float v) { p.Shape().radius = v; })
      .Property("shapeRadiusThickness", [](const PS& p) { return p.Shape().radiusThickness; },
                [](PS& p, float v) { p.Shape().radiusThickness = v; })
      .Property("shapeAngle", [](const PS& p) { return p.Shape().angle; }, [](PS& p, float v) { p.Shape().angle = v; })
      .Property("shapeBoxSize", [](const PS& p) { return p.Shape().boxSize; }, [](PS& p, glm::vec3 v) { p.Shape().boxSize = v; })
      .Property("sizeOverLifetimeEnabled", [](const PS& p) { return p.OverLifetime().sizeEnabled; },
                [](PS& p, bool v) { p.OverLifetime().sizeEnabled = v; })
      .Property("sizeOverLifetime", [](const PS& p) { return p.OverLifetime().size; },
                [](PS& p, MinMaxCurve v) { p.OverLifetime().size = std::move(v); })
      .Property("colorOverLifetimeEnabled", [](const PS& p) { return p.OverLifetime().colorEnabled; },
                [](PS& p, bool v) { p.OverLifetime().colorEnabled = v; })
      .Property("colorOverLifetime", [](const PS& p) { return p.OverLifetime().color; },
                [](PS& p, MinMaxGradient v) { p.OverLifetime().color = std::move(v); })
      .Method("Play", &PS::Play)
      .Method("Clear", &PS::Clear)
      .Method("Emit", static_cast<void (PS::*)(int32_t)>(&PS::Emit));
}

}  // namespace kitout
