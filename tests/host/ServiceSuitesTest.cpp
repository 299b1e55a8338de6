// The multithread, memory and message suites.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

#include "SampleHost.h"

namespace vitrel {
namespace host {
namespace {

using testing::SampleHost;

// ThreadRun is shared by every worker through the argument pointer. The atomics track concurrency
// outside the lock, while the mutex guards the vectors and flags.
struct ThreadRun {
    const OfxMultiThreadSuiteV1* suite = nullptr;
    std::mutex mutex;
    std::vector<unsigned int> indices;
    std::vector<std::thread::id> threads;
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    bool allSpawned = true;
    bool maxRight = true;
    bool indexAgrees = true;
    OfxStatus nested = kOfxStatOK;

    static void work(unsigned int index, unsigned int max, void* argument)
    {
        auto& run = *static_cast<ThreadRun*>(argument);
        const int now = ++run.running;
        int seen = run.mostAtOnce;
        // compare_exchange_weak reloads `seen` on failure. The loop ends once `mostAtOnce` is at
        // least `now`, so it only ever rises.
        while (now > seen && !run.mostAtOnce.compare_exchange_weak(seen, now)) {
        }
        // The short sleep makes workers overlap, so an unlimited host would push mostAtOnce above
        // the thread count.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        unsigned int reported = 99;
        run.suite->multiThreadIndex(&reported);
        // The nested call comes from a spawned thread, which the suite refuses.
        const OfxStatus nested = run.suite->multiThread(&ThreadRun::work, 2, argument);
        std::lock_guard<std::mutex> lock(run.mutex);
        run.indices.push_back(index);
        run.threads.push_back(std::this_thread::get_id());
        // The flags are ANDed, so a single wrong worker makes them false for good.
        run.allSpawned = run.allSpawned && run.suite->multiThreadIsSpawnedThread() == 1;
        run.maxRight = run.maxRight && max == 8;
        run.indexAgrees = run.indexAgrees && reported == index;
        run.nested = nested;
        --run.running;
    }
};

// Counts of 1 and 3 are tried; with 1, all eight indices must still run on a worker thread rather
// than on the caller.
TEST(MultiThreadSuite, RunsEveryIndexOnRealWorkersWithinTheThreadCount)
{
    for (unsigned int threadCount : {1u, 3u}) {
        HostConfig config;
        config.threadCount = threadCount;
        Host host(config);
        ThreadRun run;
        run.suite = static_cast<const OfxMultiThreadSuiteV1*>(host.fetchSuite(kOfxMultiThreadSuite, 1));
        testing::inAction(host, nullptr, kOfxImageEffectActionRender, [&]() {
            // The suite knows its host only through the action that calls it.
            unsigned int cpus = 0;
            ASSERT_EQ(run.suite->multiThreadNumCPUs(&cpus), kOfxStatOK);
            // The CPU count reports the configured thread count, not the machine's.
            EXPECT_EQ(cpus, threadCount);
            EXPECT_EQ(run.suite->multiThreadIsSpawnedThread(), 0);
            ASSERT_EQ(run.suite->multiThread(&ThreadRun::work, 8, &run), kOfxStatOK);
        });
        std::sort(run.indices.begin(), run.indices.end());
        EXPECT_EQ(run.indices, (std::vector<unsigned int>{0, 1, 2, 3, 4, 5, 6, 7})) << threadCount;
        EXPECT_LE(run.mostAtOnce.load(), static_cast<int>(threadCount));
        // None of the work may run on the test thread that issued multiThread.
        EXPECT_TRUE(std::find(run.threads.begin(), run.threads.end(), std::this_thread::get_id()) == run.threads.end());
        EXPECT_TRUE(run.allSpawned && run.maxRight && run.indexAgrees);
        // Spawned threads may not spawn again.
        EXPECT_EQ(run.nested, kOfxStatErrExists);
        // The eight violations match the eight workers' refused nested calls.
        EXPECT_EQ(host.violations().size(), 8u);
    }
}

TEST(MultiThreadSuite, MutexesAreRecursiveAndOwned)
{
    Host host;
    const auto& mt = *static_cast<const OfxMultiThreadSuiteV1*>(host.fetchSuite(kOfxMultiThreadSuite, 1));
    OfxMutexHandle mutex = nullptr;
    // A lock count of 0 creates the mutex unlocked.
    ASSERT_EQ(mt.mutexCreate(&mutex, 0), kOfxStatOK);
    EXPECT_EQ(mt.mutexLock(mutex), kOfxStatOK);
    // The suite's mutexes are recursive: the holder locking again succeeds.
    EXPECT_EQ(mt.mutexTryLock(mutex), kOfxStatOK) << "the holder may lock again";
    OfxStatus fromOther = kOfxStatOK, unlockFromOther = kOfxStatOK;
    std::thread other([&]() {
        fromOther = mt.mutexTryLock(mutex);
        unlockFromOther = mt.mutexUnLock(mutex);
    });
    other.join();
    EXPECT_EQ(fromOther, kOfxStatFailed);
    // Only the owning thread may unlock; from another thread the handle is rejected.
    EXPECT_EQ(unlockFromOther, kOfxStatErrBadHandle);
    EXPECT_EQ(mt.mutexUnLock(mutex), kOfxStatOK);
    EXPECT_EQ(mt.mutexUnLock(mutex), kOfxStatOK);
    // Two unlocks balance mutexLock and mutexTryLock, so a third has nothing left to release.
    EXPECT_EQ(mt.mutexUnLock(mutex), kOfxStatErrBadHandle) << "unlocked more often than locked";
    EXPECT_EQ(mt.mutexDestroy(mutex), kOfxStatOK);
    EXPECT_EQ(mt.mutexDestroy(mutex), kOfxStatErrBadHandle);
    EXPECT_EQ(mt.mutexLock(mutex), kOfxStatErrBadHandle);
}

TEST(MemorySuites, BlocksAreAlignedTrackedAndFreedOnce)
{
    SampleHost sample;
    const auto& memory = *sample.suite<OfxMemorySuiteV1>(kOfxMemorySuite);
    const auto& effects = *sample.suite<OfxImageEffectSuiteV1>(kOfxImageEffectSuite);
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);

    testing::inAction(sample.host, &instance, kOfxImageEffectActionRender, [&]() {
        void* block = nullptr;
        ASSERT_EQ(memory.memoryAlloc(instance.handle(), 100, &block), kOfxStatOK);
        // Blocks are aligned to 16 bytes.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        EXPECT_EQ(memory.memoryFree(block), kOfxStatOK);
        EXPECT_EQ(memory.memoryFree(block), kOfxStatErrBadHandle);
        int local = 0;
        // Freeing a stack address the suite never handed out is rejected like a double free.
        EXPECT_EQ(memory.memoryFree(&local), kOfxStatErrBadHandle);

        OfxImageMemoryHandle image = nullptr;
        // A null effect handle is accepted for image memory.
        ASSERT_EQ(effects.imageMemoryAlloc(nullptr, 64, &image), kOfxStatOK);
        void* first = nullptr;
        void* second = nullptr;
        ASSERT_EQ(effects.imageMemoryLock(image, &first), kOfxStatOK);
        ASSERT_EQ(effects.imageMemoryLock(image, &second), kOfxStatOK);
        // Locking twice returns the same address, and each lock needs its own unlock.
        EXPECT_EQ(first, second);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
        EXPECT_EQ(effects.imageMemoryUnlock(image), kOfxStatOK);
        EXPECT_EQ(effects.imageMemoryUnlock(image), kOfxStatOK);
        EXPECT_EQ(effects.imageMemoryUnlock(image), kOfxStatErrValue);
        EXPECT_EQ(effects.imageMemoryFree(image), kOfxStatOK);
        EXPECT_EQ(effects.imageMemoryFree(image), kOfxStatErrBadHandle);
    });
    // The four violations match the four refused calls: the double free, the foreign free, the
    // extra unlock and the double image free.
    EXPECT_EQ(sample.host.violations().size(), 4u);
}

TEST(MessageSuite, MessagesAreRecordedAndQuestionsAnswered)
{
    HostConfig config;
    // Questions are answered with this configured reply, as the question call below returns it.
    config.questionReply = kOfxStatReplyNo;
    SampleHost sample(config);
    EffectInstance& instance = sample.plugin.createInstance(kOfxImageEffectContextFilter);
    const auto& m = *sample.suite<OfxMessageSuiteV2>(kOfxMessageSuite, 2);
    testing::inAction(sample.host, &instance, kOfxActionInstanceChanged, [&]() {
        EXPECT_EQ(m.message(instance.handle(), kOfxMessageWarning, "w1", "%d frames at %.1f", 3, 2.5), kOfxStatOK);
        // A plain message takes a null effect handle and a null id.
        EXPECT_EQ(m.message(nullptr, kOfxMessageQuestion, nullptr, "Proceed?"), kOfxStatReplyNo);
        // An unknown message type fails and, per the count below, is not recorded.
        EXPECT_EQ(m.message(instance.handle(), "OfxMessageShout", "", "x"), kOfxStatFailed);
        EXPECT_EQ(m.setPersistentMessage(instance.handle(), kOfxMessageError, "e1", "lost %s", "input"), kOfxStatOK);
        // The log type is refused for persistent messages.
        EXPECT_EQ(m.setPersistentMessage(instance.handle(), kOfxMessageLog, "", "x"), kOfxStatErrValue);
        EXPECT_EQ(m.setPersistentMessage(nullptr, kOfxMessageError, "", "x"), kOfxStatErrBadHandle);
    });
    EXPECT_EQ(instance.persistentMessage, "lost input");
    const std::vector<HostMessage> messages = sample.host.messages();
    // The three recorded messages are the warning, the question and the persistent error; the
    // refused calls add none.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "3 frames at 2.5");
    EXPECT_EQ(messages[0].id, "w1");
    EXPECT_EQ(messages[1].type, kOfxMessageQuestion);
    EXPECT_TRUE(messages[2].persistent);
    // Clearing works outside any action and empties the instance's stored message.
    EXPECT_EQ(m.clearPersistentMessage(instance.handle()), kOfxStatOK);
    EXPECT_TRUE(instance.persistentMessage.empty());
}

}  // namespace
}  // namespace host
}  // namespace vitrel
