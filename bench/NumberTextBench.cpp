// CPU per number text of a numeric field, for the shapes the converters write:
// amounts (N 15 2), quantities (N 15 3), rates (N 12 4), a field too narrow for
// its decimals, and small whole numbers (N 3). Run by hand:
//
//   konverze_number_bench [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "dbf/NumberText.h"

namespace {

// Values as the old files hold them: decimal amounts as the nearest 6-byte real
// (40 mantissa bits), read into a long double.
std::vector<long double> OldFileValues(double largest, int decimals) {
    std::mt19937_64 random(20240611);
    std::vector<long double> values(4096);
    const double scale = std::pow(10.0, decimals);
    for (auto& value : values) {
        const double wanted = std::floor(static_cast<double>(random() % 1000000007) / 1000000007.0 * largest * scale) / scale;
        int exponent = 0;
        const double fraction = std::frexp(wanted, &exponent);
        value = std::ldexp(static_cast<long double>(std::nearbyint(std::ldexp(fraction, 40))), exponent - 40);
        if (random() % 4 == 0) value = -value;
    }
    return values;
}

void FitField(benchmark::State& state, double largest, int decimals, int width) {
    const auto values = OldFileValues(largest, decimals);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dbf::FitNumber(values[i], decimals, width));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

void Amount(benchmark::State& state) { FitField(state, 1e6, 2, 15); }
void Quantity(benchmark::State& state) { FitField(state, 1e4, 3, 15); }
void Rate(benchmark::State& state) { FitField(state, 40, 4, 12); }
void NarrowField(benchmark::State& state) { FitField(state, 1e6, 2, 7); }
void SmallWhole(benchmark::State& state) { FitField(state, 255, 0, 3); }

void FixedAmount(benchmark::State& state) {
    const auto values = OldFileValues(1e6, 2);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dbf::FixedText(values[i], 2));
        i = (i + 1) % values.size();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(Amount);
BENCHMARK(Quantity);
BENCHMARK(Rate);
BENCHMARK(NarrowField);
BENCHMARK(SmallWhole);
BENCHMARK(FixedAmount);

BENCHMARK_MAIN();
