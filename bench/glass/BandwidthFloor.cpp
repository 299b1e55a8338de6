/*
 * Measures the memory-bandwidth floor of a frame. Each round copies frame-sized images around a
 * ring of liveImages buffers, and every thread copies only its own byte slice, so the threads
 * share no bytes. seconds() keeps the fastest round. bytesMoved() counts one read and one write
 * for each copy.
 */
#include "BandwidthFloor.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace glass_test {

namespace {

constexpr int liveImages = 8;
// Each copy reads one image and writes one, so half the passes' image reads plus writes gives the
// same traffic: (40 + 22) / 2 = 31 copies.
constexpr int copiesPerFrame = (glassPassImageReads + glassPassImageWrites) / 2;

}  // namespace

BandwidthFloor::BandwidthFloor(int width, int height, unsigned int threads)
    : imageBytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 * sizeof(float)),
      threads(std::max(1u, threads)), images(liveImages, std::vector<unsigned char>(imageBytes, 1))
{}

double BandwidthFloor::seconds(int rounds) const
{
    // Each thread copies its own slice of every image, so the threads never wait on each other.
    auto copySlice = [this](unsigned int thread) {
        // Multiplying before dividing makes the slices meet exactly and cover all of imageBytes
        // even when threads does not divide it; 10 bytes over 3 threads gives 0–3, 3–6 and 6–10.
        const std::size_t begin = imageBytes * thread / threads, end = imageBytes * (thread + 1) / threads;
        for (int copy = 0; copy < copiesPerFrame; ++copy) {
            const std::vector<unsigned char>& from = images[static_cast<std::size_t>(copy % liveImages)];
            // Copy k moves image k % 8 into image k % 8 + 1, so consecutive copies touch different
            // buffers and do not run from cache.
            std::vector<unsigned char>& to = images[static_cast<std::size_t>((copy + 1) % liveImages)];
            std::memcpy(to.data() + begin, from.data() + begin, end - begin);
        }
    };
    double fastest = 0.0;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (unsigned int thread = 1; thread < threads; ++thread) workers.emplace_back(copySlice, thread);
        // The calling thread takes slice 0 itself, so `threads` counts it and only threads - 1
        // workers are started.
        copySlice(0);
        for (std::thread& worker : workers) worker.join();
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The first round seeds the minimum, so a zero `rounds` returns 0.
        if (round == 0 || elapsed < fastest) fastest = elapsed;
    }
    return fastest;
}

double BandwidthFloor::bytesMoved() const
{
    return 2.0 * copiesPerFrame * static_cast<double>(imageBytes);
}

}  // namespace glass_test
