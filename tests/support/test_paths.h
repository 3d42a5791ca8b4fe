#pragma once

#include <QString>
#include <QtGlobal>

// Where the sources and the program are. CTest hands both to the tests in their environment
// rather than the build compiling them in, so that a test's object does not depend on the
// folder the sources were checked out in and a second checkout finds it in the compiler cache.
namespace kvarelon {

// The value of a variable CTest sets; a run without it (the test started by hand) ends at once
// with a message naming it instead of failing somewhere later on a wrong path.
inline QString RequiredEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    if (value.isEmpty())
        qFatal("%s is not set: run the test through ctest, or set it by hand", name);
    return value;
}

// A file of the source tree, given by its path from the top folder ("data/kvarelon.1").
inline QString SourcePath(const QString& relative) {
    return RequiredEnvironment("KVARELON_SOURCE_DIR") + QLatin1Char('/') + relative;
}

// The program's executable, for tests that run it as a child process.
inline QString ProgramPath() {
    return RequiredEnvironment("KVARELON_EXECUTABLE");
}

} // namespace kvarelon
