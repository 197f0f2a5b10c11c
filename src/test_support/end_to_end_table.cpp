/*
 * Gives each row a folder of its own, fills it, runs the launcher's child and compares the outcome
 * with the row.
 */
#include "test_support/end_to_end_table.h"

#include <gtest/gtest.h>

namespace test_support {

void ExpectEndToEnd(const std::vector<EndToEndCase>& cases,
                    const Launcher& launcher, const Pipes& pipes) {
  for (const EndToEndCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder("drovalin-case");
    folder.Fill(c.before);
    const Ended ended = Run(launcher(folder.path(), c.args), pipes);
    // EXPECT, not ASSERT, lets the later rows run after a failure.
    EXPECT_FALSE(ended.timed_out);
    EXPECT_EQ(ended.signal, 0);
    EXPECT_EQ(ended.status, c.status);
    EXPECT_EQ(ended.out, c.out);
    EXPECT_EQ(folder.Files(), c.after);
  }
}

}  // namespace test_support
