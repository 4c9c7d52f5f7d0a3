/*
 * Tests printing raw bytes to a queue and checking whether a queue is ready, against one
 * CupsServer shared by every test in the suite. The server starts once for the suite and is torn
 * down after it. Each test first asserts that the server is running and prints its start log if
 * not. A test then adds, rejects, makes default or removes queues through the server and compares
 * what the queue's device received with what was sent.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cups_server.h"

namespace mx::platform {
namespace {

using testing::CupsServer;

class PrinterTest : public ::testing::Test {
 protected:
  // The server lives for the whole suite, so queues added by one test remain for later ones; each
  // test uses queue names of its own.
  static void SetUpTestSuite() { server_ = std::make_unique<CupsServer>(); }
  static void TearDownTestSuite() { server_.reset(); }
  // An assertion in SetUp ends the test before its body runs, with the server's start log as the
  // message.
  void SetUp() override { ASSERT_TRUE(server_->running()) << server_->startLog(); }
  CupsServer& server() { return *server_; }

 private:
  static inline std::unique_ptr<CupsServer> server_;
};

TEST_F(PrinterTest, EveryByteReachesThePrinterUnchanged) {
  ASSERT_TRUE(server().addQueue("rawq").succeeded());
  std::string bytes =
      "\x1b"
      "C"
      "\x42";
  // Appends every byte value 0 to 255, NUL and high bytes included, after the leading bytes;
  // push_back keeps NULs in the string, so any translation or truncation on the way shows up in
  // the comparison below.
  for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<char>(b));
  bytes += "\r\n\x0c\r";
  const PrintOutcome sent = printRaw("rawq", bytes);
  ASSERT_TRUE(sent.ok) << sent.message;
  // On success the message must contain the queue name followed by a dash.
  EXPECT_NE(sent.message.find("rawq-"), std::string::npos) << sent.message;
  EXPECT_EQ(server().received("rawq"), bytes);
}

TEST_F(PrinterTest, ReadyOnlyWhenTheQueueExistsAndAcceptsJobs) {
  ASSERT_TRUE(server().addQueue("okq").succeeded());
  ASSERT_TRUE(server().addQueue("shutq").succeeded());
  ASSERT_TRUE(server().rejectJobs("shutq").succeeded());
  struct Case {
    const char* queue;
    bool ready;
    const char* reason;
  };
  // An empty expected reason always matches, because find("") returns 0, so the accepting queue
  // passes whatever reason it reports; "noq" is never added.
  for (const Case& c : {Case{"okq", true, ""}, Case{"shutq", false, "not accepting"},
                        Case{"noq", false, "Invalid destination"}}) {
    const PrinterCheck check = checkPrinter(c.queue);
    EXPECT_EQ(check.ready, c.ready) << c.queue << ": " << check.reason;
    EXPECT_NE(check.reason.find(c.reason), std::string::npos) << c.queue << ": " << check.reason;
  }
}

TEST_F(PrinterTest, TheDefaultDestinationStandsForAnEmptyQueueName) {
  // This runs before any default is set, so the empty name must be not ready and must give a
  // reason.
  PrinterCheck none = checkPrinter("");
  EXPECT_FALSE(none.ready);
  EXPECT_FALSE(none.reason.empty());

  ASSERT_TRUE(server().addQueue("defq").succeeded());
  ASSERT_TRUE(server().makeDefault("defq").succeeded());
  const PrinterCheck check = checkPrinter("");
  EXPECT_TRUE(check.ready) << check.reason;
  // The check reports the queue that the empty name resolved to.
  EXPECT_EQ(check.queue, "defq");
  ASSERT_TRUE(printRaw("", "to the default\r\n").ok);
  EXPECT_EQ(server().received("defq"), "to the default\r\n");
}

TEST_F(PrinterTest, PrintingToAQueueThatIsGoneFailsWithTheClientsReason) {
  ASSERT_TRUE(server().addQueue("goneq").succeeded());
  ASSERT_TRUE(server().removeQueue("goneq").succeeded());
  const PrintOutcome sent = printRaw("goneq", "lost\r\n");
  EXPECT_FALSE(sent.ok);
  // The failure message carries the client's own output, which contains "lp:".
  EXPECT_NE(sent.message.find("lp:"), std::string::npos) << sent.message;
  // No device file exists for the removed queue, so nothing reached a printer.
  EXPECT_FALSE(std::filesystem::exists(server().deviceFile("goneq")));
}

}  // namespace
}  // namespace mx::platform
