#pragma once
// How long the command-line tool waits for the organ. Besides the silence allowed between bytes
// (--timeout), every wait has an overall deadline from the amount it expects: an organ that keeps
// sending bytes that never make up the answer, or sends it a byte at a time, is given up on.
#include <cstddef>

namespace harmovel {
struct OrganModel;
}

namespace harmovel::cli {

// --timeout in whole milliseconds, rounded up, at most an hour.
int TimeoutMs(double seconds);

// Seconds the organ's line needs for `bytes` at 115200 baud, ten bit times a byte.
double LineSeconds(size_t bytes);

// The whole of a wait for `bytes`: the silence allowed, and twice the line time of the answer.
double OverallSeconds(double timeout, size_t bytes);

// What the organ's description can still amount to at most, in bytes, for what it has announced
// so far (`organ` is null before its identity is known): its texts, setup and voice menu at their
// largest, and a report for each section and each voice slot the sections announced.
size_t DescriptionBytesBound(const OrganModel* organ);

}  // namespace harmovel::cli
