/*
 * Runs a table of paths through the stripping function, which drops everything from the first dot
 * after the last slash, so dots in directory names stay.
 */
#include "core/files/StripExtension.h"

#include <gtest/gtest.h>

using namespace korvalo;

namespace {

TEST(StripExtension, CutsTheFileNameBeforeItsFirstDot) {
    struct Case {
        const char* chosen;
        const char* stripped;
    };
    // run.old.vrd gives run, while .vrd, starting with its only dot, leaves just the directory.
    const Case cases[] = {
        {"/home/op/run.vrd", "/home/op/run"},
        {"/home/op/run.old.vrd", "/home/op/run"},
        {"/home/op/run", "/home/op/run"},
        {"/home/op/data.old/run.vrd", "/home/op/data.old/run"},
        {"/home/op/data.old/run", "/home/op/data.old/run"},
        {"/a.b/c.d/e", "/a.b/c.d/e"},
        {"run.txt", "run"},
        {"/home/op/.vrd", "/home/op/"},
        {"/home/op/a\\b.c", "/home/op/a\\b"}, // a backslash is an ordinary character here
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.stripped))
            << c.chosen;
}

} // namespace
