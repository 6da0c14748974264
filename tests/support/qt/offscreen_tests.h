#pragma once
// The main of the Qt and window tests. They need a QApplication on the
// offscreen platform, and never the real user's registry or settings: HOME,
// XDG_CONFIG_HOME and KORVENA_REGISTRY point into a temporary folder for the
// whole run.

namespace kvf::test {

int RunOffscreenTests(int argc, char** argv);

} // namespace kvf::test
