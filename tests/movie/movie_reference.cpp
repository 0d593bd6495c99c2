#include "tests/movie/movie_reference.h"

#ifdef TORV_MOVIE_TEST_REFERENCE
#include "platform/ffmpeg/ffmpeg_api.h"

std::vector<u16> Reference_First_Frame(const std::string& path, bool rgb565, int* width,
                                       int* height) {
    std::vector<u16> out;
    if (!Platform_Load_Ffmpeg()) return out;
    AVFormatContext* format = nullptr;
    if (ff::avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return out;
    ff::avformat_find_stream_info(format, nullptr);
    const int stream = ff::av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* codec = ff::avcodec_find_decoder(format->streams[stream]->codecpar->codec_id);
    AVCodecContext* ctx = ff::avcodec_alloc_context3(codec);
    ff::avcodec_parameters_to_context(ctx, format->streams[stream]->codecpar);
    ff::avcodec_open2(ctx, codec, nullptr);
    AVPacket* packet = ff::av_packet_alloc();
    AVFrame* frame = ff::av_frame_alloc();
    bool got = false;
    // A decoder may want several packets before it gives a picture, so one is asked for after each
    // packet. Packets of other streams are released unsent.
    while (!got && ff::av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream) ff::avcodec_send_packet(ctx, packet);
        ff::av_packet_unref(packet);
        got = ff::avcodec_receive_frame(ctx, frame) >= 0;
    }
    if (got) {
        *width = frame->width;
        *height = frame->height;
        out.resize(static_cast<std::size_t>(frame->width) * frame->height);
        // Source and target sizes are equal, so only the pixel format changes. The exact-rounding
        // flags keep the result reproducible enough to compare pixel by pixel.
        SwsContext* sws = ff::sws_getContext(
            frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
            frame->height, rgb565 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB555LE,
            SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr);
        u8* dst[4] = {reinterpret_cast<u8*>(out.data())};
        // Two bytes a pixel with no padding: a width of 320 gives a pitch of 640.
        const int pitch[4] = {frame->width * 2};
        ff::sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, pitch);
        ff::sws_freeContext(sws);
    }
    ff::av_frame_free(&frame);
    ff::av_packet_free(&packet);
    ff::avcodec_free_context(&ctx);
    ff::avformat_close_input(&format);
    return out;
}
#else
std::vector<u16> Reference_First_Frame(const std::string&, bool, int*, int*) {
    return {};
}
#endif
