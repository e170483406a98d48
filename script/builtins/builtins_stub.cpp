// Placeholder translation unit until the builtin table lands.
