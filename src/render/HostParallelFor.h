#pragma once
// Spreads the CPU backend's kernel launches over the host's threads through
// the OFX multithread suite. Without the suite (or from a thread the host
// spawned, where the suite may not be called again) the work runs serially
// on the calling thread.

#include "gpu/ParallelFor.h"

namespace vitrel {

class HostParallelFor final : public gpu::ParallelFor {
public:
    unsigned int threadCount() const override;
    bool run(Function fn, unsigned int threads, void* arg) override;
};

}  // namespace vitrel
