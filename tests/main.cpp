#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();

    // Frees what the libraries cache, so that all the leak checker still finds is ours.
    cairo_debug_reset_static_data();
    FcFini();
    return status;
}
