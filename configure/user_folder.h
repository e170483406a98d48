// The user's copy of the settings: configure.cfg in My Documents\TORVEL\<Product>.
#pragma once

// Writes the current user's My Documents folder into path (260 bytes). False, with path
// unchanged, when the shell cannot give it.
bool GetDocumentsFolder(char* path);

// Makes sure that the folders TORVEL inside documents and product inside that exist, and
// puts the path of the user's configure.cfg into path (260 bytes). False when a folder is
// no directory and cannot be made, or when the next part would not fit in 259 characters:
// path then holds the folder that failed, or the path as far as it was built. With no
// documents folder (null), path holds the first folder alone and nothing is made.
bool PrepareUserSettingsPath(const char* documents, const char* product, char* path);
