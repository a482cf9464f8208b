#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace brondel {

// Where the first CR stands among the n bytes at `at`, or nullptr: memchr. A turn spends most of its
// reading looking for line ends (the phrase book is counted off line by line), and in WebAssembly the
// C library's memchr looks four bytes a step; there the browser's 128-bit SIMD looks sixteen.
inline const char* findLineEnd(const char* at, std::size_t n) {
#if defined(__wasm_simd128__)
    const v128_t cr = wasm_i8x16_splat('\r');
    for (; n >= 16; at += 16, n -= 16) {
        const std::uint32_t hits = wasm_i8x16_bitmask(wasm_i8x16_eq(wasm_v128_load(at), cr));
        if (hits != 0) return at + std::countr_zero(hits);
    }
#endif
    return static_cast<const char*>(std::memchr(at, '\r', n));
}

}  // namespace brondel
