// Compiled only for the precompiled header that the other targets reuse.
