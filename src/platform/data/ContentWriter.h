#pragma once
// ContentWriter: live objects back to the content format that ContentReader reads.
//
// Written: name, tag, layer, active flag, local placement, parent, and each registered component with
// its enabled flag and its fields (data members; properties are left to the fields behind them).
// Every object and component gets an id ("o<n>", "o<n>.<k>"), so references inside the written tree
// become {"ref": id}; templates and data assets loaded from content become {"template"/"asset": path}.
// Anything else an object field points at cannot be expressed in a file and is written as null;
// components of unregistered types are left out. Main thread.
#include <string>

#include "platform/engine/Fwd.h"

namespace kitout {

class DataAsset;

// A *.scene.json text with every root of the scene.
std::string WriteSceneJson(const Scene& scene);
// A *.template.json text with the object and its children.
std::string WriteTemplateJson(SceneObject* root);
// A *.asset.json text.
std::string WriteAssetJson(const DataAsset& asset);

}  // namespace kitout
