/*
 * Decodes the best audio stream of a file into interleaved 16-bit stereo at SOUND_OUTPUT_RATE.
 * Packets go from the demuxer to the decoder, whose frames pass through the resampler and are
 * appended to the caller's vector. At the end of the file the decoder is emptied first and the
 * resampler second, since the decoder's last frames still have to pass through it. The FFmpeg
 * objects are held by owning pointers, so an early return frees what was made so far.
 */
#include <memory>

#include "platform/audio_decode.h"
#include "platform/ffmpeg/ffmpeg_api.h"
#include "platform/sound.h"

namespace {

constexpr int OUT_CHANNELS = 2;
// A track longer than this is cut: an hour at the output's rate.
constexpr std::size_t MAX_FRAMES = static_cast<std::size_t>(SOUND_OUTPUT_RATE) * 3600;

// The closing call nulls the pointer whose address it gets; here that is only the deleter's own
// copy.
struct FormatCloser {
    void operator()(AVFormatContext* f) const { ff::avformat_close_input(&f); }
};
struct CodecFreer {
    void operator()(AVCodecContext* c) const { ff::avcodec_free_context(&c); }
};
struct ResamplerFreer {
    void operator()(SwrContext* s) const { ff::swr_free(&s); }
};
struct FrameFreer {
    void operator()(AVFrame* f) const { ff::av_frame_free(&f); }
};
struct PacketFreer {
    void operator()(AVPacket* p) const { ff::av_packet_free(&p); }
};

bool Convert(SwrContext* swr, const AVFrame* in, std::vector<i16>* out) {
    // An upper bound on the samples per channel, counting those buffered by earlier calls. A null
    // input asks for the buffered ones alone.
    const int room = ff::swr_get_out_samples(swr, in ? in->nb_samples : 0);
    if (room <= 0) return true;
    std::vector<i16> chunk(static_cast<std::size_t>(room) * OUT_CHANNELS);
    u8* dst = reinterpret_cast<u8*>(chunk.data());
    const int got =
        ff::swr_convert(swr, &dst, room, in ? const_cast<const u8**>(in->extended_data) : nullptr,
                        in ? in->nb_samples : 0);
    if (got < 0) return false;
    // The count is per channel and may be below room: with got at 1000, the first 2000 values are
    // kept.
    out->insert(out->end(), chunk.begin(), chunk.begin() + got * OUT_CHANNELS);
    return out->size() <= MAX_FRAMES * OUT_CHANNELS;
}

}  // namespace

bool Platform_Has_Audio_Decoder() {
    return Platform_Load_Ffmpeg();
}

bool Platform_Decode_Audio_File(const std::string& path, std::vector<i16>* frames) {
    frames->clear();
    if (!Platform_Load_Ffmpeg()) return false;
    AVFormatContext* raw = nullptr;
    if (ff::avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return false;
    // Owned only after a successful open, because a failed avformat_open_input leaves no context
    // to close.
    std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
    if (ff::avformat_find_stream_info(format.get(), nullptr) < 0) return false;
    const AVCodec* codec = nullptr;
    const int stream = ff::av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return false;
    std::unique_ptr<AVCodecContext, CodecFreer> ctx(ff::avcodec_alloc_context3(codec));
    if (!ctx ||
        ff::avcodec_parameters_to_context(ctx.get(), format->streams[stream]->codecpar) < 0 ||
        ff::avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return false;
    if (ctx->ch_layout.nb_channels <= 0 || ctx->sample_rate <= 0) return false;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* swrRaw = nullptr;
    if (ff::swr_alloc_set_opts2(&swrRaw, &stereo, AV_SAMPLE_FMT_S16, SOUND_OUTPUT_RATE,
                                &ctx->ch_layout, ctx->sample_fmt, ctx->sample_rate, 0, nullptr) < 0)
        return false;
    std::unique_ptr<SwrContext, ResamplerFreer> swr(swrRaw);
    if (ff::swr_init(swr.get()) < 0) return false;
    std::unique_ptr<AVFrame, FrameFreer> frame(ff::av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFreer> packet(ff::av_packet_alloc());
    if (!frame || !packet) return false;
    auto drain = [&]() {
        for (;;) {
            // One packet can yield several frames or none, so frames are taken until the decoder
            // wants more input or reports its end.
            const int r = ff::avcodec_receive_frame(ctx.get(), frame.get());
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
            if (r < 0) return false;
            const bool ok = Convert(swr.get(), frame.get(), frames);
            ff::av_frame_unref(frame.get());
            if (!ok) return false;
        }
    };
    while (ff::av_read_frame(format.get(), packet.get()) >= 0) {
        // A damaged packet is passed over; the decoder goes on with the next.
        if (packet->stream_index == stream) ff::avcodec_send_packet(ctx.get(), packet.get());
        ff::av_packet_unref(packet.get());
        if (!drain()) return false;
    }
    // A null packet tells the decoder that the input is over, so it releases the frames it held
    // back.
    ff::avcodec_send_packet(ctx.get(), nullptr);
    if (!drain()) return false;
    Convert(swr.get(), nullptr, frames);
    return !frames->empty();
}
