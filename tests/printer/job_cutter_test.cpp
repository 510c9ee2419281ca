// Cutting the LPT1 stream into jobs, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "pcside/printer/job_cutter.h"

namespace {

using namespace std::chrono_literals;
using pcside::printer::JobCutter;

// Keeps finished jobs in memory; can be told to refuse.
struct RecordingStore : pcside::printer::JobStore {
  std::vector<std::string> jobs;
  std::string running;
  bool refuseStart = false;
  // A refused start leaves running as it was; a granted one drops the bytes of the job before,
  // which finish() has copied but not cleared.
  bool start() override {
    if (refuseStart) return false;
    running.clear();
    return true;
  }
  bool append(std::string_view bytes) override {
    running += bytes;
    return true;
  }
  void finish() override { jobs.push_back(running); }
};

// Joins a cutter to its store and to a clock that reads now, so a test passes time by adding to
// that field. The store and now are declared before the cutter because members are built in that
// order and its constructor is handed both.
struct Cutter {
  explicit Cutter(std::chrono::milliseconds idle = 5s)
      : cutter(store, idle, [this] { return now; }) {}
  RecordingStore store;
  std::chrono::steady_clock::time_point now{};
  JobCutter cutter;
};

TEST(JobCutter, AJobRunsUntilItsProgramEndsIt) {
  Cutter c;
  EXPECT_TRUE(c.cutter.write("page 1\f"));
  EXPECT_TRUE(c.cutter.write("page 2\f"));
  EXPECT_TRUE(c.store.jobs.empty());
  c.cutter.end();
  c.cutter.end();  // a second end has no job to end
  EXPECT_EQ(c.store.jobs, std::vector<std::string>{"page 1\fpage 2\f"});
}

TEST(JobCutter, TwoPrintsEndedOneAfterTheOtherAreTwoJobs) {
  Cutter c;
  c.cutter.write("first\f");
  c.cutter.end();
  c.cutter.write("second");
  c.cutter.end();
  EXPECT_EQ(c.store.jobs, (std::vector<std::string>{"first\f", "second"}));
}

// With 5 s of idle time, "a" at 0 s and "b" at 4 s put the deadline at 9 s. The job is still open
// at 8.999 s and ends at exactly 9 s, so the limit itself counts as idle.
TEST(JobCutter, TheIdleTimeEndsAJobFromItsLastByte) {
  Cutter c;
  c.cutter.write("a");
  c.now += 4s;
  c.cutter.write("b");  // the wait starts again from here
  c.now += 4999ms;
  c.cutter.endIfIdle();
  EXPECT_TRUE(c.store.jobs.empty());
  EXPECT_TRUE(c.cutter.running());
  EXPECT_EQ(c.cutter.idleDeadline(), c.now + 1ms);
  c.now += 1ms;
  c.cutter.endIfIdle();
  EXPECT_EQ(c.store.jobs, std::vector<std::string>{"ab"});
  EXPECT_FALSE(c.cutter.running());
}

TEST(JobCutter, BytesAfterTheIdleTimeStartTheNextJob) {
  Cutter c(2s);
  c.cutter.write("one");
  c.now += 3s;
  // 3 s have passed against a limit of 2 s, so write() first finishes the overdue job and then
  // starts one for its own bytes.
  c.cutter.write("two");  // nothing looked in between: the first job ends now
  EXPECT_EQ(c.store.jobs, std::vector<std::string>{"one"});
  c.cutter.end();
  EXPECT_EQ(c.store.jobs, (std::vector<std::string>{"one", "two"}));
}

// An idle time of zero turns the cutting off instead of ending jobs at once: five hours later the
// second write still joins the first.
TEST(JobCutter, NoIdleTimeWaitsForTheProgram) {
  Cutter c(0ms);
  c.cutter.write("slow");
  c.now += std::chrono::hours(5);
  c.cutter.endIfIdle();
  c.cutter.write(" printer");
  EXPECT_TRUE(c.store.jobs.empty());
  EXPECT_FALSE(c.cutter.cutsWhenIdle());
  c.cutter.end();
  EXPECT_EQ(c.store.jobs, std::vector<std::string>{"slow printer"});
}

TEST(JobCutter, AStoreThatCannotStartAJobRefusesTheBytes) {
  Cutter c;
  c.store.refuseStart = true;
  EXPECT_FALSE(c.cutter.write("lost?"));
  EXPECT_FALSE(c.cutter.running());
  // No job was started, so end() must not reach finish(), which would record an empty one.
  c.cutter.end();
  EXPECT_TRUE(c.store.jobs.empty());
}

}  // namespace
