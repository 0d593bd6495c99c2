// Speed as a ratio against a plain reference measured in the same run, so the
// figure means the same on any machine: ratio 1.0 is as fast as the reference.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>

// Nanoseconds per call of reference, timed over enough calls to be stable.
template <typename Fn>
double Reference_Ns(Fn&& reference) {
    using Clock = std::chrono::steady_clock;
    for (int warm = 0; warm < 3; ++warm) reference();
    long calls = 0;
    Clock::time_point start = Clock::now();
    Clock::duration spent{};
    do {
        reference();
        ++calls;
        spent = Clock::now() - start;
    } while (spent < std::chrono::milliseconds(200));
    return std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(calls);
}

// Runs body once per benchmark iteration and reports its time per call
// divided by the reference's as the counter "ratio".
template <typename Body, typename Fn>
void Run_With_Ratio(benchmark::State& state, Body&& body, Fn&& reference) {
    using Clock = std::chrono::steady_clock;
    double referenceNs = Reference_Ns(reference);
    Clock::duration spent{};
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        body();
        spent += Clock::now() - start;
    }
    double ns = std::chrono::duration<double, std::nano>(spent).count() /
                static_cast<double>(state.iterations());
    state.counters["ratio"] = ns / referenceNs;
    state.counters["reference_ns"] = referenceNs;
}
