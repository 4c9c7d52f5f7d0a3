#include "platform/files.h"

#include <gtest/gtest.h>

#include "table_test_support.h"

namespace mx::platform {
namespace {

TEST(FindNoCase, PrefersTheExactNameThenAnyCaseThenTheGivenName) {
  testing::TempDir dir;
  testing::writeBytes(dir / "SocMemor.Mem", "x");
  EXPECT_EQ(findNoCase(dir.path(), "SOCMEMOR.MEM"), dir / "SocMemor.Mem");
  EXPECT_EQ(findNoCase(dir / "socmemor.mem"), dir / "SocMemor.Mem");
  EXPECT_TRUE(existsNoCase(dir / "SOCMEMOR.MEM"));
  EXPECT_EQ(findNoCase(dir.path(), "SOCEMPRE.DBF"), dir / "SOCEMPRE.DBF");
  EXPECT_FALSE(existsNoCase(dir / "SOCEMPRE.DBF"));
  testing::writeBytes(dir / "SOCMEMOR.MEM", "y");
  EXPECT_EQ(findNoCase(dir.path(), "SOCMEMOR.MEM"), dir / "SOCMEMOR.MEM");
  EXPECT_EQ(findNoCase(dir / "missing" / "A.DBF"), dir / "missing" / "A.DBF");
}

}  // namespace
}  // namespace mx::platform
