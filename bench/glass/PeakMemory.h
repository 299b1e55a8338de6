#pragma once
// The peak resident set of a 3840 x 2160 render of the demo frame, measured
// in a process of its own: this executable, run again with renderOnceFlag,
// renders one frame on all cores and writes the peak of its own memory (its
// VmHWM, in KiB) to descriptor peakReportDescriptor, so no other benchmark's
// memory counts. (The spawning process's peak would: Linux carries it into
// the child's rusage across the exec.)

namespace glass_test {

inline constexpr const char* renderOnceFlag = "--render-2160p-once";
inline constexpr int peakReportDescriptor = 3;

// What the executable does when given renderOnceFlag: 0 when the frame rendered.
int renderOnce2160p();

}  // namespace glass_test
