/*
 * Reads WAV files held in memory, decodes IMA ADPCM to 16-bit samples and builds PCM WAV files in
 * memory. AIL_WAV_info checks the file and fills an AILSOUNDINFO whose pointers lead into the
 * caller's data, so that data must outlive it. Sound_Decode_Adpcm walks the described blocks, and
 * AIL_decompress_ADPCM puts the result behind a fresh header. The sample count computed from the
 * sizes must stay in step with what Decode_Block appends.
 */
#include "platform/sound_wav.h"

#include <cstring>
#include <new>

#include "platform/ima_adpcm.h"
#include "platform/sound.h"

namespace {

// Built from single bytes, so it needs no alignment and reads little-endian values on any host.
u32 Read_U32(const u8* p) {
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16) |
           (static_cast<u32>(p[3]) << 24);
}
u16 Read_U16(const u8* p) {
    return static_cast<u16>(p[0] | (p[1] << 8));
}

// Between steps predictor stays within 16 bits and index within 0 to 88, so the next table lookup
// is in range.
struct ImaState {
    i32 predictor;
    i32 index;
};

// The low three bits of the nibble scale the step and bit 3 is the sign: with a step of 16, nibble
// 5 adds 2 + 4 + 16 = 22 and nibble 13 subtracts 22.
i16 Ima_Step(ImaState* st, u32 nibble) {
    const i32 step = IMA_STEP_TABLE[st->index];
    i32 diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    if (nibble & 8) diff = -diff;
    st->predictor += diff;
    if (st->predictor > 32767) st->predictor = 32767;
    if (st->predictor < -32768) st->predictor = -32768;
    st->index += IMA_INDEX_TABLE[nibble & 15];
    if (st->index < 0) st->index = 0;
    if (st->index > 88) st->index = 88;
    return static_cast<i16>(st->predictor);
}

// One block of bytes (possibly the short last one): appends its frames.
void Decode_Block(const u8* p, u32 bytes, i32 channels, std::vector<i16>* out) {
    const u32 header = 4u * static_cast<u32>(channels);
    if (bytes < header) return;
    ImaState st[2] = {};
    // Each channel's header has a 16-bit predictor and an index byte; the fourth byte isn't read.
    // The predictor is itself the first sample of the block.
    for (i32 c = 0; c < channels; ++c) {
        st[c].predictor = static_cast<i16>(Read_U16(p + 4 * c));
        st[c].index = p[4 * c + 2] > 88 ? 88 : p[4 * c + 2];
        out->push_back(static_cast<i16>(st[c].predictor));
    }
    const u8* d = p + header;
    u32 left = bytes - header;
    if (channels == 1) {
        for (; left > 0; --left, ++d) {
            out->push_back(Ima_Step(&st[0], *d & 15));
            out->push_back(Ima_Step(&st[0], *d >> 4));
        }
        return;
    }
    // Stereo: groups of 4 bytes (8 samples) for the left, then for the right.
    i16 frames[8][2];
    // A tail of fewer than 8 bytes is dropped, since it can't fill a group for both channels.
    for (; left >= 8; left -= 8, d += 8) {
        for (i32 c = 0; c < 2; ++c)
            for (i32 k = 0; k < 4; ++k) {
                const u8 b = d[4 * c + k];
                frames[2 * k][c] = Ima_Step(&st[c], b & 15);
                frames[2 * k + 1][c] = Ima_Step(&st[c], b >> 4);
            }
        for (auto& f : frames) {
            out->push_back(f[0]);
            out->push_back(f[1]);
        }
    }
}

}  // namespace

i32 AIL_WAV_info(const void* file, u32 size, AILSOUNDINFO* info) {
    if (!file || !info || size < 12) return 0;
    const u8* p = static_cast<const u8*>(file);
    if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return 0;
    const u32 riff = Read_U32(p + 4);
    if (riff < 4 || riff > size - 8) return 0;
    const u32 end = riff + 8;
    bool haveFmt = false;
    u16 tag = 0, channels = 0, align = 0, bits = 0;
    u32 rate = 0;
    u32 at = 12;
    // at never passes end, so the unsigned difference can't wrap; each chunk's size is checked
    // against what remains before its body is read.
    while (end - at >= 8) {
        const u32 chunk = Read_U32(p + at + 4);
        const u32 body = at + 8;
        if (chunk > end - body) return 0;
        if (std::memcmp(p + at, "fmt ", 4) == 0) {
            if (chunk < 16) return 0;
            tag = Read_U16(p + body);
            channels = Read_U16(p + body + 2);
            rate = Read_U32(p + body + 4);
            align = Read_U16(p + body + 12);
            bits = Read_U16(p + body + 14);
            if (tag == WAVE_FORMAT_IMA_ADPCM && chunk < 20) return 0;
            haveFmt = true;
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            // A data chunk is accepted only after a fmt chunk, and the first one ends the search.
            if (!haveFmt || channels < 1 || channels > 2 || rate == 0 || rate > 192000) return 0;
            AILSOUNDINFO r{};
            r.format = tag;
            r.data_ptr = p + body;
            r.data_len = chunk;
            r.rate = rate;
            r.bits = bits;
            r.channels = channels;
            r.block_size = align;
            r.initial_ptr = file;
            if (tag == WAVE_FORMAT_PCM) {
                if ((bits != 8 && bits != 16) || align != channels * bits / 8) return 0;
                r.samples = chunk / align;
            } else if (tag == WAVE_FORMAT_IMA_ADPCM) {
                const u32 header = 4u * channels;
                if (bits != 4 || align <= header || (align - header) % (4u * channels) != 0)
                    return 0;
                // Two samples per byte shared among the channels, plus the one in the header: a
                // mono block of 256 bytes gives 252 * 2 + 1 = 505.
                const u32 perBlock = (align - header) * 2 / channels + 1;
                const u32 whole = chunk / align, rest = chunk % align;
                r.samples = whole * perBlock;
                // A short last block counts as Decode_Block decodes it: 30 bytes of stereo leave
                // 22 after the header, two full groups, so 16 + 1 = 17 samples per channel.
                if (rest >= header)
                    r.samples +=
                        (channels == 1 ? (rest - header) * 2 : (rest - header) / 8 * 8) + 1;
            } else {
                return 0;
            }
            *info = r;
            return 1;
        }
        // Chunks are padded to an even length: one of 5 bytes takes up 6.
        const u32 padded = chunk + (chunk & 1);
        if (padded > end - body) break;
        at = body + padded;
    }
    return 0;
}

bool Sound_Decode_Adpcm(const AILSOUNDINFO& info, std::vector<i16>* out) {
    // A zero block size would keep the loop below from advancing.
    if (info.format != WAVE_FORMAT_IMA_ADPCM || info.block_size == 0) return false;
    out->clear();
    const u8* p = static_cast<const u8*>(info.data_ptr);
    for (u32 at = 0; at < info.data_len; at += info.block_size) {
        const u32 bytes =
            info.data_len - at < info.block_size ? info.data_len - at : info.block_size;
        Decode_Block(p + at, bytes, info.channels, out);
    }
    return true;
}

// Returns 1 with a block the caller owns, to be released with AIL_mem_free_lock; the outputs are
// written only on success. 505 mono samples give 44 + 1010 = 1054 bytes.
i32 AIL_decompress_ADPCM(const AILSOUNDINFO* info, void** outFile, u32* outSize) {
    if (!info || !outFile || !outSize) return 0;
    std::vector<i16> pcm;
    if (!Sound_Decode_Adpcm(*info, &pcm)) return 0;
    const u32 dataBytes = static_cast<u32>(pcm.size() * 2);
    const u32 total = 44 + dataBytes;
    u8* f = static_cast<u8*>(AIL_mem_alloc_lock(total));
    if (!f) return 0;
    Write_Pcm_Wav_Header(f, dataBytes, static_cast<u16>(info->channels), info->rate, 16);
    for (std::size_t k = 0; k < pcm.size(); ++k) {
        const u16 v = static_cast<u16>(pcm[k]);
        f[44 + 2 * k] = static_cast<u8>(v & 0xFF);
        f[45 + 2 * k] = static_cast<u8>(v >> 8);
    }
    *outFile = f;
    *outSize = total;
    return 1;
}

void Write_Pcm_Wav_Header(u8* f, u32 dataBytes, u16 channels, u32 rate, u16 bits) {
    auto put32 = [&](u32 at, u32 v) {
        for (i32 k = 0; k < 4; ++k) f[at + k] = static_cast<u8>(v >> (8 * k));
    };
    auto put16 = [&](u32 at, u16 v) {
        f[at] = static_cast<u8>(v & 0xFF);
        f[at + 1] = static_cast<u8>(v >> 8);
    };
    const u16 align = static_cast<u16>(channels * bits / 8);
    std::memcpy(f, "RIFF", 4);
    // Counts what follows this field: 44 - 8 header bytes plus the data.
    put32(4, 36 + dataBytes);
    std::memcpy(f + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, WAVE_FORMAT_PCM);
    put16(22, channels);
    put32(24, rate);
    put32(28, rate * align);
    put16(32, align);
    put16(34, bits);
    std::memcpy(f + 36, "data", 4);
    put32(40, dataBytes);
}

// Gives null on failure rather than an exception. A request for 0 bytes gets a real block, so null
// always means failure.
void* AIL_mem_alloc_lock(u32 bytes) {
    return ::operator new(bytes == 0 ? 1 : bytes, std::nothrow);
}

void AIL_mem_free_lock(void* p) {
    ::operator delete(p);
}
