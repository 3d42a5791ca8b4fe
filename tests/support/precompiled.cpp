// The target that makes the tests' precompiled header; it has no code of its own.
