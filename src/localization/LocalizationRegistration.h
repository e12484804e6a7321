#pragma once
// Designer-data types of the localization subsystem: the table asset and its records, the manager,
// the text components, the language button and the localization actions.
namespace kitout {

class TypeRegistry;

void RegisterLocalizationTypes(TypeRegistry& registry);

}  // namespace kitout
