// RealToText and TextToReal per call on a mix like the one map files hold: coordinates
// with two decimals, whole sizes and counts, long fractions from divisions, and a few very
// small and very large values that take the scientific form. Also one read and one write of
// the definitions file, which is never cached.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/rules/Common.h"
#include "core/rules/IniFile.h"

namespace {

std::vector<double> ValueMix() {
    std::mt19937_64 Random(42);
    std::uniform_real_distribution<double> Unit(0, 1);
    std::vector<double> Values;
    for (int I = 0; I < 4096; ++I) {
        switch (I % 8) {
        case 0:
        case 1: // coordinates rounded to two decimals
            Values.push_back(static_cast<double>(static_cast<int64_t>(Unit(Random) * 100000)) /
                             100);
            break;
        case 2: // whole sizes, populations and counts
            Values.push_back(static_cast<double>(static_cast<int>(Unit(Random) * 2500)));
            break;
        case 3: // fractions of a division
            Values.push_back(Unit(Random) * 1000 / 3);
            break;
        case 4: // halves and quarters
            Values.push_back(static_cast<int>(Unit(Random) * 400) / 4.0);
            break;
        case 5: // zero
            Values.push_back(0);
            break;
        case 6: // tiny
            Values.push_back(Unit(Random) * 1e-6);
            break;
        default: // huge
            Values.push_back(Unit(Random) * 1e20);
            break;
        }
    }
    return Values;
}

void BM_RealToText(benchmark::State& State) {
    const std::vector<double> Values = ValueMix();
    size_t I = 0;
    for (auto _ : State) {
        std::string Text = RealToText(Values[I++ & 4095]);
        benchmark::DoNotOptimize(Text);
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_RealToText);

// The file writers' form: appended to one growing line buffer, no string per value.
void BM_AppendReal(benchmark::State& State) {
    const std::vector<double> Values = ValueMix();
    std::string Out;
    Out.reserve(1 << 16);
    size_t I = 0;
    for (auto _ : State) {
        if (Out.size() > 60000)
            Out.clear();
        AppendReal(Out, Values[I++ & 4095]);
        Out += ' ';
    }
    benchmark::DoNotOptimize(Out);
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_AppendReal);

void BM_TextToReal(benchmark::State& State) {
    std::vector<std::string> Texts;
    for (double Value : ValueMix())
        Texts.push_back(RealToText(Value));
    size_t I = 0;
    for (auto _ : State) {
        double Value = TextToReal(Texts[I++ & 4095]);
        benchmark::DoNotOptimize(Value);
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_TextToReal);

// A baseline for scale: the C library writing the same values with 15 digits.
void BM_SnprintfG15(benchmark::State& State) {
    const std::vector<double> Values = ValueMix();
    char Buffer[40];
    size_t I = 0;
    for (auto _ : State) {
        int N = std::snprintf(Buffer, sizeof Buffer, "%.15g", Values[I++ & 4095]);
        benchmark::DoNotOptimize(N);
        benchmark::DoNotOptimize(Buffer);
    }
    State.SetItemsProcessed(State.iterations());
}
BENCHMARK(BM_SnprintfG15);

// The definitions file is read anew at every call: one key read of the shipped file, and
// one write-through (read, change, write a temporary file, rename).
std::string DefinitionsCopy() {
    namespace fs = std::filesystem;
    const fs::path Copy = fs::temp_directory_path() / "orvandel-bench-Define.lst";
    fs::copy_file(ORVANDEL_DEFINE_LST, Copy, fs::copy_options::overwrite_existing);
    return Copy.string();
}

void BM_DefinitionsRead(benchmark::State& State) {
    const TIniFile Ini(DefinitionsCopy());
    for (auto _ : State) {
        std::string Value = Ini.ReadString("Production", "DefaultOther", "");
        benchmark::DoNotOptimize(Value);
    }
    std::filesystem::remove(Ini.FileName());
}
BENCHMARK(BM_DefinitionsRead);

void BM_DefinitionsWrite(benchmark::State& State) {
    TIniFile Ini(DefinitionsCopy());
    int32_t Value = 0;
    for (auto _ : State)
        Ini.WriteInteger("Colors", "BackGround", Value++);
    std::filesystem::remove(Ini.FileName());
}
BENCHMARK(BM_DefinitionsWrite);

} // namespace

BENCHMARK_MAIN();
