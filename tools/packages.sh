# Package sets shared by ./run and ./test.
BUILD_PACKAGES=(cmake g++ make ccache pkg-config qt6-base-dev libgl-dev libjpeg62-turbo-dev)
# The drawing asks for "Arial" (Liberation Sans is metric-compatible), "Impact"
# (mapped to Roboto Condensed bold) and "MS Sans Serif" (the look-alike from fonts-wine).
FONT_PACKAGES=(fontconfig fonts-liberation2 fonts-dejavu-core fonts-roboto-unhinted fonts-wine)
TEST_PACKAGES=(libgtest-dev libgmock-dev googletest libbenchmark-dev xvfb xauth x11-apps
               imagemagick libjpeg-turbo-progs)
# bench/run: Google Benchmark, the locale sources for sort(1) in ru_RU.UTF-8, cjpeg.
BENCH_PACKAGES=(libbenchmark-dev locales libjpeg-turbo-progs)
