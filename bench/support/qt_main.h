#pragma once
// The main function of a benchmark that needs Qt's event loop (serial devices, timers).
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#define HV_QT_BENCHMARK_MAIN()                  \
    int main(int argc, char** argv) {           \
        QCoreApplication app(argc, argv);       \
        benchmark::Initialize(&argc, argv);     \
        benchmark::RunSpecifiedBenchmarks();    \
        benchmark::Shutdown();                  \
        return 0;                               \
    }
