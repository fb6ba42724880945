// The yardsticks every goal is judged against, each a benchmark of its own, so nothing else
// runs in its timed loop: a memcpy of a 1024 x 1024 RGBA canvas (4 MiB) and read-only
// passes over the same canvas. The read passes are compiled for the same instruction sets
// the progress count dispatches to at run time (AVX-512BW, AVX2, SSE2); the summary takes
// the fastest of them that the processor ran.
#include <benchmark/benchmark.h>

#include <cstring>
#include <immintrin.h>
#include <vector>

#include "bench/Canvas.h"

namespace {

void BM_Yardstick_Memcpy(benchmark::State& state) {
    std::vector<uint8_t> from(bench::kCanvasBytes, 3), to(bench::kCanvasBytes, 4);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}
BENCHMARK(BM_Yardstick_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sum of all bytes, the cheapest way to make every byte matter: one psadbw per vector,
// four accumulators so the loads, not the adds, set the pace.
uint64_t SumSse2(const uint8_t* p, size_t n) {
    __m128i acc[4] = {_mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128(), _mm_setzero_si128()};
    const __m128i zero = _mm_setzero_si128();
    for (size_t i = 0; i + 64 <= n; i += 64)
        for (int k = 0; k < 4; ++k)
            acc[k] = _mm_add_epi64(
                acc[k], _mm_sad_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 16 * k)), zero));
    const __m128i s = _mm_add_epi64(_mm_add_epi64(acc[0], acc[1]), _mm_add_epi64(acc[2], acc[3]));
    return uint64_t(_mm_cvtsi128_si64(s)) + uint64_t(_mm_cvtsi128_si64(_mm_unpackhi_epi64(s, s)));
}

__attribute__((target("avx2"))) uint64_t SumAvx2(const uint8_t* p, size_t n) {
    __m256i acc[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256()};
    const __m256i zero = _mm256_setzero_si256();
    for (size_t i = 0; i + 128 <= n; i += 128)
        for (int k = 0; k < 4; ++k)
            acc[k] = _mm256_add_epi64(
                acc[k], _mm256_sad_epu8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i + 32 * k)), zero));
    const __m256i s = _mm256_add_epi64(_mm256_add_epi64(acc[0], acc[1]), _mm256_add_epi64(acc[2], acc[3]));
    alignas(32) uint64_t lanes[4];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), s);
    return lanes[0] + lanes[1] + lanes[2] + lanes[3];
}

__attribute__((target("avx512f,avx512bw"))) uint64_t SumAvx512(const uint8_t* p, size_t n) {
    __m512i acc[4] = {_mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512(), _mm512_setzero_si512()};
    const __m512i zero = _mm512_setzero_si512();
    for (size_t i = 0; i + 256 <= n; i += 256)
        for (int k = 0; k < 4; ++k)
            acc[k] = _mm512_add_epi64(acc[k], _mm512_sad_epu8(_mm512_loadu_si512(p + i + 64 * k), zero));
    alignas(64) uint64_t lanes[8];
    _mm512_store_si512(lanes, _mm512_add_epi64(_mm512_add_epi64(acc[0], acc[1]), _mm512_add_epi64(acc[2], acc[3])));
    uint64_t sum = 0;
    for (uint64_t v : lanes) sum += v;
    return sum;
}

// The plain loop as the compiler vectorises it for AVX2.
__attribute__((target("avx2"))) uint64_t SumPlainAvx2(const uint8_t* p, size_t n) {
    uint64_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += p[i];
    return sum;
}

template <uint64_t (*Sum)(const uint8_t*, size_t)>
void ReadPass(benchmark::State& state, bool supported, const char* feature) {
    if (!supported) return state.SkipWithError("the processor lacks this instruction set");
    const std::vector<uint8_t> canvas = bench::PaintedCanvas();
    for (auto _ : state) benchmark::DoNotOptimize(Sum(canvas.data(), canvas.size()));
    state.SetBytesProcessed(state.iterations() * int64_t(canvas.size()));
    state.SetLabel(feature);
}

void BM_Yardstick_ReadPass_Sse2(benchmark::State& s) { ReadPass<SumSse2>(s, true, "sse2"); }
void BM_Yardstick_ReadPass_Avx2(benchmark::State& s) { ReadPass<SumAvx2>(s, __builtin_cpu_supports("avx2"), "avx2"); }
void BM_Yardstick_ReadPass_Avx512(benchmark::State& s) { ReadPass<SumAvx512>(s, __builtin_cpu_supports("avx512bw"), "avx512bw"); }
void BM_Yardstick_ReadPass_PlainAvx2(benchmark::State& s) { ReadPass<SumPlainAvx2>(s, __builtin_cpu_supports("avx2"), "avx2, plain loop"); }
BENCHMARK(BM_Yardstick_ReadPass_Sse2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Yardstick_ReadPass_Avx2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Yardstick_ReadPass_Avx512)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Yardstick_ReadPass_PlainAvx2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
