// FFmpeg's libraries are opened the first time a track or a movie needs
// them, not linked: loading them and the hundred-odd libraries they bring
// cost every process about a fifth of a second of start-up (most of it page
// faults), and most processes never decode anything. The headers still give
// the types and the signatures; the functions are called through ff::.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// X(library, function): every FFmpeg function the game and its tools call.
#define TORV_FFMPEG_FUNCTIONS(X)                \
    X(avutil, av_frame_alloc)                   \
    X(avutil, av_frame_free)                    \
    X(avutil, av_frame_get_buffer)              \
    X(avutil, av_frame_make_writable)           \
    X(avutil, av_frame_unref)                   \
    X(avutil, av_log_set_level)                 \
    X(avutil, av_rescale_q)                     \
    X(avcodec, av_packet_alloc)                 \
    X(avcodec, av_packet_free)                  \
    X(avcodec, av_packet_rescale_ts)            \
    X(avcodec, av_packet_unref)                 \
    X(avcodec, avcodec_alloc_context3)          \
    X(avcodec, avcodec_find_decoder)            \
    X(avcodec, avcodec_find_encoder)            \
    X(avcodec, avcodec_flush_buffers)           \
    X(avcodec, avcodec_free_context)            \
    X(avcodec, avcodec_open2)                   \
    X(avcodec, avcodec_parameters_from_context) \
    X(avcodec, avcodec_parameters_to_context)   \
    X(avcodec, avcodec_receive_frame)           \
    X(avcodec, avcodec_receive_packet)          \
    X(avcodec, avcodec_send_frame)              \
    X(avcodec, avcodec_send_packet)             \
    X(avformat, av_find_best_stream)            \
    X(avformat, av_interleaved_write_frame)     \
    X(avformat, av_read_frame)                  \
    X(avformat, av_write_trailer)               \
    X(avformat, avformat_alloc_output_context2) \
    X(avformat, avformat_close_input)           \
    X(avformat, avformat_find_stream_info)      \
    X(avformat, avformat_free_context)          \
    X(avformat, avformat_new_stream)            \
    X(avformat, avformat_open_input)            \
    X(avformat, avformat_seek_file)             \
    X(avformat, avformat_write_header)          \
    X(avformat, avio_closep)                    \
    X(avformat, avio_open)                      \
    X(swresample, swr_alloc_set_opts2)          \
    X(swresample, swr_convert)                  \
    X(swresample, swr_free)                     \
    X(swresample, swr_get_out_samples)          \
    X(swresample, swr_init)                     \
    X(swscale, sws_freeContext)                 \
    X(swscale, sws_getContext)                  \
    X(swscale, sws_scale)

namespace ff {
#define TORV_FFMPEG_DECLARE(library, name) extern decltype(&::name) name;
TORV_FFMPEG_FUNCTIONS(TORV_FFMPEG_DECLARE)
#undef TORV_FFMPEG_DECLARE
}  // namespace ff

// Opens the libraries and finds every function, once a process (any thread
// may ask). False when a library or a function is missing: then nothing
// decodes or encodes, as in a build without FFmpeg.
bool Platform_Load_Ffmpeg();
