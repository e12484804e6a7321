#pragma once
// How saved variables sit in the key-value store: numbers, texts, colours and vectors as text (floats
// in the shortest form that reads back exactly, joined by commas), bools as 0/1, pictures by resource
// path. Object variables are not stored.
#include <string>

#include "platform/script/Variable.h"

namespace kitout {

class KeyValueStore;

void SaveVariable(const Variable& variable, KeyValueStore& store, const std::string& key);
// Reads the stored value into `variable` when the key exists; a stored value that does not read as the
// variable's type is reported as "<scope> variable '<name>': the saved value does not read as a
// <type>, so the designer value is kept." and leaves the variable as it was.
void LoadSavedVariable(Variable& variable, const KeyValueStore& store, const std::string& key, const char* scope);

}  // namespace kitout
