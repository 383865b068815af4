#pragma once

#include <memory>
#include <vector>

/*  Convolution of one channel with a long response, without latency, at a cost per call that
    follows the call's length.

    The response's first 128 taps run as a direct filter, sample by sample (eight wide where the
    processor has AVX). The taps after them run in uniform partitions (overlap-save, one FFT of
    twice the partition per level and partition period): of 128 up to 512, of 512 up to 4096, of
    2048 beyond. The first two start one partition into the response and run whole at their
    partition boundaries, their results due at once; the last starts two partitions in, so its
    result is due one partition after its input is complete: its FFTs and multiply-adds are
    spread over the calls of that partition.

    Every sum is taken in the same order whatever the calls' lengths, so the output is
    bit-identical across host block sizes.
    prepare allocates (not on the audio thread); process and reset neither allocate nor lock.
*/
class ZeroLatencyConvolver
{
public:
    ZeroLatencyConvolver();
    ~ZeroLatencyConvolver();

    /** Takes a copy of the response and sizes every buffer; then clears the state. */
    void prepare (const float* response, int length);
    /** Clears every running state; the response stays. */
    void reset() noexcept;
    /** Convolves the samples in place. Before the first prepare the samples pass through. */
    void process (float* samples, int numSamples) noexcept;

    int getResponseLength() const noexcept { return responseLength; }

    static constexpr int directTaps = 128;

private:
    struct Level;

    void processChunk (float* samples, int numSamples) noexcept;

    std::vector<std::unique_ptr<Level>> levels;
    float directResponse[directTaps] {};
    int directLength = 0;

    // The input's history, one linear run so that every read of it is contiguous: the last
    // historyKeep samples are moved to the front when the run is full.
    std::vector<float> history;
    int historyKeep = directTaps, writeIndex = directTaps;
    std::vector<float> chunkOut;
    int samplesIntoChunk = 0;   // since the last boundary of the shortest partition
    int responseLength = 0;
};
