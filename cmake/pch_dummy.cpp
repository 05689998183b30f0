// An empty translation unit: the shared test precompiled headers are built from it, and the
// globe library, made of its floors' objects, has it as a source of its own.
