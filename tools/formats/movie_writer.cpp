/*
 * Encodes generated pictures and an optional sine tone into an AVI file through FFmpeg.
 * Write_Movie sets up the container and the encoders before it opens the file and writes the
 * header, since the header needs the streams' parameters. For each frame it draws RGB pixels,
 * converts them to the encoder's format and passes picture and sound to Send, which moves finished
 * packets into the container. Without the build switch both public functions just return false.
 */
#include "tools/formats/movie_writer.h"

#ifdef TORV_HAVE_MOVIE_WRITER
#include <cmath>
#include <memory>
#include <vector>

#include "platform/ffmpeg/ffmpeg_api.h"

namespace {

constexpr int MOVIE_WRITER_QUALITY = 2;  // MPEG-4 quantiser: near-lossless
constexpr double MOVIE_WRITER_PI = 3.14159265358979323846;

// Frame 10 puts the 48-pixel square at x 80, y 90 and gives the background blue 60. Red and green
// grow across a 320 by 240 picture and wrap in larger ones; blue first wraps at frame 43.
std::uint32_t Own_Animation(int frame, int x, int y) {
    const int side = 48;
    const int sx = (frame * 8) % 320, sy = 60 + (frame * 3) % 120;
    if (x >= sx && x < sx + side && y >= sy && y < sy + side) return 0xF0E020;
    const std::uint32_t r = static_cast<std::uint32_t>((x * 255) / 320) & 0xFF;
    const std::uint32_t g = static_cast<std::uint32_t>((y * 255) / 240) & 0xFF;
    const std::uint32_t b = static_cast<std::uint32_t>(frame * 6) & 0xFF;
    return r << 16 | g << 8 | b;
}

// Owns the container with its streams and open file. Write_Movie declares it before the encoders,
// so it is destroyed after them; the file has to be closed before the context that holds pb is
// freed.
struct Output {
    AVFormatContext* format = nullptr;
    ~Output() {
        if (!format) return;
        if (format->pb) ff::avio_closep(&format->pb);
        ff::avformat_free_context(format);
    }
};
struct EncoderFree {
    void operator()(AVCodecContext* c) const { ff::avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { ff::av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { ff::av_packet_free(&p); }
};
struct ScalerFree {
    void operator()(SwsContext* s) const { ff::sws_freeContext(s); }
};
using Encoder = std::unique_ptr<AVCodecContext, EncoderFree>;

// setUp must fill the fields before avcodec_open2 reads them, and the stream's parameters are
// copied after it, when the encoder has settled them. A null result means that a step failed.
Encoder Make_Encoder(AVCodecID id, AVFormatContext* format, AVStream* stream,
                     const std::function<void(AVCodecContext*)>& setUp) {
    const AVCodec* codec = ff::avcodec_find_encoder(id);
    if (!codec) return nullptr;
    Encoder c(ff::avcodec_alloc_context3(codec));
    if (!c) return nullptr;
    setUp(c.get());
    c->thread_count = 1;  // the same bytes on every machine
    // Such containers keep codec headers in the stream parameters rather than in the packets, and
    // the encoder has to know this before it opens.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (ff::avcodec_open2(c.get(), codec, nullptr) < 0) return nullptr;
    if (ff::avcodec_parameters_from_context(stream->codecpar, c.get()) < 0) return nullptr;
    stream->time_base = c->time_base;
    return c;
}

// One frame may yield no packet or several, so packets are taken until the encoder wants more
// input (EAGAIN) or is drained (EOF); a null frame starts the draining.
bool Send(AVCodecContext* c, AVFrame* f, AVStream* s, AVFormatContext* format, AVPacket* p) {
    if (ff::avcodec_send_frame(c, f) < 0) return false;
    for (;;) {
        const int r = ff::avcodec_receive_packet(c, p);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return false;
        // Writing the header may change the stream's time base, so the encoder's timestamps are
        // converted.
        ff::av_packet_rescale_ts(p, c->time_base, s->time_base);
        p->stream_index = s->index;
        // The container takes over the packet's data and leaves the packet blank for the next
        // round.
        if (ff::av_interleaved_write_frame(format, p) < 0) return false;
    }
}

}  // namespace

bool Movie_Writer_Available() {
    return Platform_Load_Ffmpeg();
}

bool Write_Movie(const std::string& path, const MovieSpec& spec) {
    if (spec.width <= 0 || spec.height <= 0 || spec.frames < 0 || spec.rate <= 0) return false;
    if (!Platform_Load_Ffmpeg()) return false;
    Output out;
    if (ff::avformat_alloc_output_context2(&out.format, nullptr, "avi", path.c_str()) < 0)
        return false;
    AVStream* vs = ff::avformat_new_stream(out.format, nullptr);
    if (!vs) return false;
    const bool raw = spec.codec == MovieCodec::Raw;
    const AVPixelFormat encoded = raw ? AV_PIX_FMT_BGR24 : AV_PIX_FMT_YUV420P;
    Encoder video = Make_Encoder(raw ? AV_CODEC_ID_RAWVIDEO : AV_CODEC_ID_MPEG4, out.format, vs,
                                 [&](AVCodecContext* c) {
                                     c->width = spec.width;
                                     c->height = spec.height;
                                     c->time_base = AVRational{1, spec.rate};
                                     c->framerate = AVRational{spec.rate, 1};
                                     c->pix_fmt = encoded;
                                     c->gop_size = 12;
                                     c->max_b_frames = 0;
                                     c->flags |= AV_CODEC_FLAG_QSCALE;
                                     // In lambda units; with the QSCALE flag the encoder works to
                                     // this fixed quantiser instead of a bit rate.
                                     c->global_quality = FF_QP2LAMBDA * MOVIE_WRITER_QUALITY;
                                 });
    if (!video) return false;
    AVStream* as = nullptr;
    Encoder sound;
    if (spec.toneHertz > 0) {
        as = ff::avformat_new_stream(out.format, nullptr);
        if (!as) return false;
        sound = Make_Encoder(AV_CODEC_ID_PCM_S16LE, out.format, as, [&](AVCodecContext* c) {
            c->sample_fmt = AV_SAMPLE_FMT_S16;
            c->sample_rate = spec.soundRate;
            c->ch_layout = AV_CHANNEL_LAYOUT_MONO;
            c->time_base = AVRational{1, spec.soundRate};
        });
        if (!sound) return false;
    }
    if (ff::avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (ff::avformat_write_header(out.format, nullptr) < 0) return false;

    std::unique_ptr<AVFrame, FrameFree> rgb(ff::av_frame_alloc()), pic(ff::av_frame_alloc()),
        pcm(ff::av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(ff::av_packet_alloc());
    if (!rgb || !pic || !pcm || !packet) return false;
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = pic->width = spec.width;
    rgb->height = pic->height = spec.height;
    pic->format = encoded;
    if (ff::av_frame_get_buffer(rgb.get(), 0) < 0 || ff::av_frame_get_buffer(pic.get(), 0) < 0)
        return false;
    std::unique_ptr<SwsContext, ScalerFree> scaler(ff::sws_getContext(
        spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height, encoded,
        SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr, nullptr, nullptr));
    if (!scaler) return false;
    const auto& colour = spec.picture ? spec.picture : Own_Animation;
    // At the default rates 22050 / 15 = 1470 samples go with each picture.
    const int samplesPerFrame = spec.soundRate / spec.rate;
    std::int64_t soundAt = 0;
    for (int f = 0; f < spec.frames; ++f) {
        // The encoder may still hold the last buffer; this gives a private copy before it is drawn
        // over.
        if (ff::av_frame_make_writable(rgb.get()) < 0 || ff::av_frame_make_writable(pic.get()) < 0)
            return false;
        for (int y = 0; y < spec.height; ++y) {
            // Rows can be padded, so the step is linesize, not width * 3.
            std::uint8_t* row = rgb->data[0] + static_cast<std::ptrdiff_t>(y) * rgb->linesize[0];
            for (int x = 0; x < spec.width; ++x) {
                const std::uint32_t c = colour(f, x, y);
                row[x * 3] = static_cast<std::uint8_t>(c >> 16);
                row[x * 3 + 1] = static_cast<std::uint8_t>(c >> 8);
                row[x * 3 + 2] = static_cast<std::uint8_t>(c);
            }
        }
        ff::sws_scale(scaler.get(), rgb->data, rgb->linesize, 0, spec.height, pic->data,
                      pic->linesize);
        // Counted in frames, the time base being 1 / rate: frame 30 at rate 15 is shown at 2
        // seconds.
        pic->pts = f;
        if (!Send(video.get(), pic.get(), vs, out.format, packet.get())) return false;
        if (sound) {
            // av_frame_unref below clears these fields, so they are set again for every frame.
            pcm->format = AV_SAMPLE_FMT_S16;
            pcm->sample_rate = spec.soundRate;
            pcm->ch_layout = AV_CHANNEL_LAYOUT_MONO;
            pcm->nb_samples = samplesPerFrame;
            if (ff::av_frame_get_buffer(pcm.get(), 0) < 0) return false;
            auto* s = reinterpret_cast<std::int16_t*>(pcm->data[0]);
            // soundAt carries the phase over, so the tone runs on without a break between frames.
            for (int i = 0; i < samplesPerFrame; ++i)
                s[i] = static_cast<std::int16_t>(
                    8000.0 * std::sin(2.0 * MOVIE_WRITER_PI * spec.toneHertz *
                                      static_cast<double>(soundAt + i) / spec.soundRate));
            pcm->pts = soundAt;
            soundAt += samplesPerFrame;
            const bool ok = Send(sound.get(), pcm.get(), as, out.format, packet.get());
            ff::av_frame_unref(pcm.get());
            if (!ok) return false;
        }
    }
    // Draining has to come before the trailer, or packets still inside the encoders would be lost.
    if (!Send(video.get(), nullptr, vs, out.format, packet.get())) return false;
    if (sound && !Send(sound.get(), nullptr, as, out.format, packet.get())) return false;
    return ff::av_write_trailer(out.format) >= 0;
}

#else

bool Movie_Writer_Available() {
    return false;
}

bool Write_Movie(const std::string&, const MovieSpec&) {
    return false;
}

#endif
