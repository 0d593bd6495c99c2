// The movie library over FFmpeg: libavformat finds the container by the
// file's content, libavcodec decodes, libswscale converts each frame to the
// 16-bit layouts and libswresample turns the sound into the output's
// 22,050 Hz stereo for a stream sample of the handed-over driver.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/bink.h"
#include "platform/clock.h"
#include "platform/ffmpeg/ffmpeg_api.h"
#include "platform/lowio.h"

namespace {

constexpr u32 MOVIE_DEFAULT_RATE = 15;
constexpr u32 MOVIE_MAX_RATE = 120;
constexpr int MOVIE_OUT_CHANNELS = 2;
// A quarter of a second of sound in each of the stream's two buffers.
constexpr std::size_t MOVIE_SOUND_BUFFER_FRAMES = SOUND_OUTPUT_RATE / 4;
// Sound decoded ahead of the stream is kept up to this (ten seconds); a
// movie whose sound runs far ahead of its pictures loses the surplus.
constexpr std::size_t MOVIE_SOUND_QUEUE_MAX = static_cast<std::size_t>(SOUND_OUTPUT_RATE) * 10;

// Read once by each BinkOpen, so it must be set before a movie is opened; while it is null, movies
// open without sound.
HDIGDRIVER Movie_Sound_Driver = nullptr;

// The closers let unique_ptr free FFmpeg objects. Where the library wants a pointer to the
// pointer, it gets the address of the closer's own copy.
struct MovieFormatCloser {
    void operator()(AVFormatContext* f) const { ff::avformat_close_input(&f); }
};
struct MovieCodecCloser {
    void operator()(AVCodecContext* c) const { ff::avcodec_free_context(&c); }
};
struct MovieSwrCloser {
    void operator()(SwrContext* s) const { ff::swr_free(&s); }
};
struct MovieSwsCloser {
    void operator()(SwsContext* s) const { ff::sws_freeContext(s); }
};
struct MovieAVFrameCloser {
    void operator()(AVFrame* f) const { ff::av_frame_free(&f); }
};
struct MovieAVPacketCloser {
    void operator()(AVPacket* p) const { ff::av_packet_free(&p); }
};

using CodecPtr = std::unique_ptr<AVCodecContext, MovieCodecCloser>;

// Null on any failure; a half-built context is freed by its CodecPtr on the way out.
CodecPtr Open_Decoder(const AVStream* stream) {
    const AVCodec* codec = ff::avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    CodecPtr ctx(ff::avcodec_alloc_context3(codec));
    if (!ctx || ff::avcodec_parameters_to_context(ctx.get(), stream->codecpar) < 0) return nullptr;
    ctx->thread_count = 1;
    if (ff::avcodec_open2(ctx.get(), codec, nullptr) < 0) return nullptr;
    return ctx;
}

}  // namespace

// The state behind a movie handle. FFmpeg objects free themselves with it, but sample is a plain
// handle that must be released by hand before the decoder is deleted. The frames and the packet
// are allocated by the member initialisers, so FFmpeg has to be loaded before one of these is
// constructed.
struct BinkDecoder {
    std::unique_ptr<AVFormatContext, MovieFormatCloser> format;
    CodecPtr video;
    CodecPtr audio;
    int videoStream = -1;
    int audioStream = -1;
    std::unique_ptr<SwrContext, MovieSwrCloser> resampler;
    std::unique_ptr<SwsContext, MovieSwsCloser> scaler;
    // The pixel formats the current scaler was built for; BinkCopyToBuffer rebuilds it when either
    // changes.
    AVPixelFormat scalerFrom = AV_PIX_FMT_NONE;
    AVPixelFormat scalerTo = AV_PIX_FMT_NONE;
    std::unique_ptr<AVFrame, MovieAVFrameCloser> frame{ff::av_frame_alloc()};
    std::unique_ptr<AVFrame, MovieAVFrameCloser> soundFrame{ff::av_frame_alloc()};
    std::unique_ptr<AVPacket, MovieAVPacketCloser> packet{ff::av_packet_alloc()};
    bool frameReady = false;  // the frame decoded at open is still to be used
    bool decoded = false;     // frame holds a picture
    bool flushed = false;     // the end of the file was sent to the video decoder
    bool waitStarted = false;
    u32 waitStart = 0;

    HSAMPLE sample = nullptr;
    std::vector<i16> pendingSound;  // stereo frames not yet in a buffer
    std::vector<i16> soundBuffers[2];

    bool ReadVideoFrame();
    void DecodeSound(const AVPacket* p);
    void FeedSound();
    bool Rewind();
};

void BinkDecoder::DecodeSound(const AVPacket* p) {
    if (!audio || !resampler) return;
    if (ff::avcodec_send_packet(audio.get(), p) < 0) return;
    // One packet may hold several frames, so the decoder is emptied before the next packet is
    // sent.
    while (ff::avcodec_receive_frame(audio.get(), soundFrame.get()) >= 0) {
        // The room is an upper bound: the queue grows by that much and is then cut to what was
        // converted. With room for 1100 stereo frames and 1024 converted, it grows by 2200 values
        // and ends 2048 longer.
        const int room = ff::swr_get_out_samples(resampler.get(), soundFrame->nb_samples);
        if (room > 0 && pendingSound.size() < MOVIE_SOUND_QUEUE_MAX * MOVIE_OUT_CHANNELS) {
            const std::size_t at = pendingSound.size();
            pendingSound.resize(at + static_cast<std::size_t>(room) * MOVIE_OUT_CHANNELS);
            u8* dst = reinterpret_cast<u8*>(pendingSound.data() + at);
            const int got = ff::swr_convert(resampler.get(), &dst, room,
                                            const_cast<const u8**>(soundFrame->extended_data),
                                            soundFrame->nb_samples);
            pendingSound.resize(at +
                                static_cast<std::size_t>(std::max(got, 0)) * MOVIE_OUT_CHANNELS);
        }
        ff::av_frame_unref(soundFrame.get());
    }
}

// Moves pending sound into each buffer the stream has free, until either runs out. Both
// BinkDoFrame and BinkWait call it, so sound keeps flowing while the program waits for the next
// picture.
void BinkDecoder::FeedSound() {
    if (!sample) return;
    for (;;) {
        if (pendingSound.empty()) return;
        const i32 n = AIL_sample_buffer_ready(sample);
        if (n < 0) return;
        // A buffer takes at most 5512 stereo frames, or 11,024 values: 20,000 pending values fill
        // one buffer and leave 8,976 for the next.
        const std::size_t take =
            std::min(pendingSound.size(), MOVIE_SOUND_BUFFER_FRAMES * MOVIE_OUT_CHANNELS);
        std::vector<i16>& b = soundBuffers[n];
        b.assign(pendingSound.begin(), pendingSound.begin() + static_cast<std::ptrdiff_t>(take));
        pendingSound.erase(pendingSound.begin(),
                           pendingSound.begin() + static_cast<std::ptrdiff_t>(take));
        AIL_load_sample_buffer(sample, n, b.data(), static_cast<u32>(b.size() * sizeof(i16)));
    }
}

// Reads packets until the video decoder yields a picture. Sound packets met on the way are decoded
// into the queue, so sound advances only as pictures are read.
bool BinkDecoder::ReadVideoFrame() {
    for (;;) {
        const int r = ff::avcodec_receive_frame(video.get(), frame.get());
        if (r >= 0) return true;
        // EAGAIN means the decoder needs more input; any other failure, the end of the stream
        // included, means no picture.
        if (r != AVERROR(EAGAIN)) return false;
        if (flushed) return false;
        if (ff::av_read_frame(format.get(), packet.get()) < 0) {
            // The decoder may still hold delayed pictures at the end of the file. A null packet
            // asks for them, and flushed keeps it from being sent twice.
            flushed = true;
            if (ff::avcodec_send_packet(video.get(), nullptr) < 0) return false;
            continue;
        }
        int sent = 0;
        if (packet->stream_index == videoStream)
            sent = ff::avcodec_send_packet(video.get(), packet.get());
        else if (packet->stream_index == audioStream)
            DecodeSound(packet.get());
        ff::av_packet_unref(packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
    }
}

bool BinkDecoder::Rewind() {
    if (ff::avformat_seek_file(format.get(), -1, std::numeric_limits<int64_t>::min(), 0, 0, 0) < 0)
        return false;
    // After the seek the decoders must forget the old position; flushing also lets a video decoder
    // that was drained at the end accept packets again.
    ff::avcodec_flush_buffers(video.get());
    if (audio) ff::avcodec_flush_buffers(audio.get());
    flushed = false;
    return true;
}

i32 BinkOpenMiles(HDIGDRIVER driver) {
    return driver ? 1 : 0;
}

i32 BinkSetSoundSystem(BinkSoundOpen open, HDIGDRIVER driver) {
    // A driver that open refuses, or a null open, also clears the driver set earlier.
    Movie_Sound_Driver = open && open(driver) ? driver : nullptr;
    return Movie_Sound_Driver ? 1 : 0;
}

bool Platform_Has_Movie_Decoder() {
    return Platform_Load_Ffmpeg();
}

HBINK BinkOpen(const char* name, u32) {
    // The library must be loaded before the decoder is made, because making it already calls
    // FFmpeg.
    if (!name || !Platform_Load_Ffmpeg()) return nullptr;
    auto d = std::make_unique<BinkDecoder>();
    if (!d->frame || !d->soundFrame || !d->packet) return nullptr;
    // The game's names use backslashes and any letter case.
    const std::string path = Platform_Resolve_Path(name);
    ff::av_log_set_level(AV_LOG_QUIET);
    AVFormatContext* raw = nullptr;
    if (ff::avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return nullptr;
    // A failed open leaves nothing to free, so format takes ownership only after success.
    d->format.reset(raw);
    if (ff::avformat_find_stream_info(d->format.get(), nullptr) < 0) return nullptr;
    d->videoStream =
        ff::av_find_best_stream(d->format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d->videoStream < 0) return nullptr;
    const AVStream* vs = d->format->streams[d->videoStream];
    const int width = vs->codecpar->width, height = vs->codecpar->height;
    if (width <= 0 || height <= 0 || static_cast<u32>(width) > BINK_MAX_SIDE ||
        static_cast<u32>(height) > BINK_MAX_SIDE)
        return nullptr;
    d->video = Open_Decoder(vs);
    if (!d->video) return nullptr;

    // The average rate is preferred, with the stream's base rate as fallback. It stays a fraction:
    // 30000/1001 passes the limits below unchanged, while 1/2 is under one frame a second and
    // becomes 15/1.
    AVRational rate = vs->avg_frame_rate.num > 0 && vs->avg_frame_rate.den > 0 ? vs->avg_frame_rate
                                                                               : vs->r_frame_rate;
    // A rate outside 1..120 frames a second is the file's error, not a pace
    // to keep: such a movie would stand still or race.
    if (rate.num <= 0 || rate.den <= 0 || rate.num < rate.den ||
        rate.num > static_cast<int>(MOVIE_MAX_RATE) * static_cast<i64>(rate.den))
        rate = AVRational{static_cast<int>(MOVIE_DEFAULT_RATE), 1};
    // Some containers store no frame count, so it is worked out from the duration: 4000 ticks of
    // 1/1000 second at 15 frames a second give 60. With neither value the movie is refused.
    i64 frames = vs->nb_frames;
    if (frames <= 0 && vs->duration > 0)
        frames = ff::av_rescale_q(vs->duration, vs->time_base, av_inv_q(rate));
    if (frames <= 0) return nullptr;
    frames = std::min<i64>(frames, std::numeric_limits<i32>::max());

    d->audioStream =
        ff::av_find_best_stream(d->format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Nothing that fails in this block stops the movie from opening; it plays silently instead.
    if (d->audioStream >= 0 && Movie_Sound_Driver) {
        d->audio = Open_Decoder(d->format->streams[d->audioStream]);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        SwrContext* swr = nullptr;
        if (d->audio && d->audio->ch_layout.nb_channels > 0 && d->audio->sample_rate > 0 &&
            ff::swr_alloc_set_opts2(&swr, &stereo, AV_SAMPLE_FMT_S16, SOUND_OUTPUT_RATE,
                                    &d->audio->ch_layout, d->audio->sample_fmt,
                                    d->audio->sample_rate, 0, nullptr) >= 0) {
            d->resampler.reset(swr);
            if (ff::swr_init(swr) < 0) d->resampler.reset();
        }
        if (d->resampler) d->sample = AIL_allocate_sample_handle(Movie_Sound_Driver);
        if (d->sample) {
            AIL_init_sample(d->sample);
            AIL_set_sample_type(d->sample, DIG_F_STEREO_16, DIG_PCM_SIGN);
            AIL_set_sample_playback_rate(d->sample, SOUND_OUTPUT_RATE);
            AIL_set_sample_loop_count(d->sample, 1);
        } else {
            // Without a sample there is nowhere to send sound, so the decoder and resampler go too
            // and DecodeSound has nothing to do.
            d->audio.reset();
            d->resampler.reset();
        }
    }
    if (!d->sample) d->audioStream = -1;

    // A movie whose first picture does not decode, or whose pictures are not
    // the size its header gives, is not a movie this library plays.
    if (!d->ReadVideoFrame() || d->frame->width != width || d->frame->height != height) {
        // The decoder's destructor does not release the sample, so this last way out has to.
        if (d->sample) AIL_release_sample_handle(d->sample);
        return nullptr;
    }
    // The first picture is already decoded; without frameReady the first BinkDoFrame would skip to
    // the second.
    d->frameReady = d->decoded = true;

    auto* bink = new BINK{};
    bink->Width = static_cast<u32>(width);
    bink->Height = static_cast<u32>(height);
    bink->Frames = static_cast<u32>(frames);
    bink->FrameNum = 0;
    bink->FrameRate = static_cast<u32>(rate.num);
    bink->FrameRateDiv = static_cast<u32>(rate.den);
    bink->Volume = BINK_VOLUME_FULL;
    // No failure return follows, so ownership passes to the handle here, and BinkClose deletes
    // both.
    bink->decoder = d.release();
    return bink;
}

void BinkClose(HBINK bink) {
    if (!bink) return;
    // The sample is stopped and released before the decoder, whose sound buffers it was given.
    if (bink->decoder->sample) {
        AIL_end_sample(bink->decoder->sample);
        AIL_release_sample_handle(bink->decoder->sample);
    }
    delete bink->decoder;
    delete bink;
}

i32 BinkDoFrame(HBINK bink) {
    if (!bink) return 1;
    BinkDecoder& d = *bink->decoder;
    if (d.frameReady) {
        d.frameReady = false;
    } else {
        // BinkNextFrame has moved past the last picture, so the movie starts over from the
        // beginning.
        if (bink->FrameNum >= bink->Frames) {
            if (!d.Rewind()) return 1;
            bink->FrameNum = 0;
        }
        // A picture whose size differs from the one given at open counts as not decoded, since the
        // scaler is set up for that size.
        d.decoded = d.ReadVideoFrame() && d.frame->width == static_cast<int>(bink->Width) &&
                    d.frame->height == static_cast<int>(bink->Height);
    }
    d.FeedSound();
    return d.decoded ? 0 : 1;
}

i32 BinkCopyToBuffer(HBINK bink, void* dest, i32 pitch, u32 height, u32 x, u32 y, u32 flags) {
    if (!bink || !dest || !bink->decoder->decoded) return 1;
    BinkDecoder& d = *bink->decoder;
    // Any flags value other than BINKSURFACE565 selects the 555 layout.
    const AVPixelFormat to = flags == BINKSURFACE565 ? AV_PIX_FMT_RGB565LE : AV_PIX_FMT_RGB555LE;
    const auto from = static_cast<AVPixelFormat>(d.frame->format);
    if (!d.scaler || d.scalerFrom != from || d.scalerTo != to) {
        const int w = static_cast<int>(bink->Width), h = static_cast<int>(bink->Height);
        d.scaler.reset(ff::sws_getContext(w, h, from, w, h, to,
                                          SWS_POINT | SWS_ACCURATE_RND | SWS_BITEXACT, nullptr,
                                          nullptr, nullptr));
        d.scalerFrom = from;
        d.scalerTo = to;
        if (!d.scaler) return 1;
    }
    const u32 rows = std::min(height, bink->Height);
    if (rows < bink->Height) return 1;  // the buffer must hold the whole picture
    // Pixels are two bytes wide, so x 10 and y 2 with a pitch of 1280 start 2580 bytes into the
    // buffer.
    u8* out[4] = {static_cast<u8*>(dest) + static_cast<std::ptrdiff_t>(y) * pitch + x * 2};
    const int outPitch[4] = {pitch};
    return ff::sws_scale(d.scaler.get(), d.frame->data, d.frame->linesize, 0, d.frame->height, out,
                         outPitch) == d.frame->height
               ? 0
               : 1;
}

void BinkNextFrame(HBINK bink) {
    // The count stops at Frames, the value on which BinkDoFrame rewinds.
    if (bink && bink->FrameNum < bink->Frames) ++bink->FrameNum;
}

i32 BinkWait(HBINK bink) {
    if (!bink) return 0;
    BinkDecoder& d = *bink->decoder;
    d.FeedSound();
    const u32 now = timeGetTime();
    // The movie's clock starts at the first wait, so time spent between opening and that call does
    // not make pictures late.
    if (!d.waitStarted) {
        d.waitStarted = true;
        d.waitStart = now;
    }
    const u64 shown = bink->FrameNum;
    // Picture 30 at 30000/1001 frames a second is due 1001 ms after the start. The product is
    // formed in 64 bits, as 32 could overflow in a long movie.
    const u32 due =
        d.waitStart + static_cast<u32>(shown * 1000u * bink->FrameRateDiv / bink->FrameRate);
    // The signed difference stays right when the 32-bit millisecond clock wraps: a time just
    // before due gives a negative value, which means keep waiting.
    return static_cast<i32>(now - due) < 0 ? 1 : 0;
}

void BinkSetVolume(HBINK bink, i32 volume) {
    if (!bink) return;
    // The clamped volume is scaled so that BINK_VOLUME_FULL becomes 127 on the sample; a silent
    // movie only remembers it.
    bink->Volume = std::clamp(volume, 0, BINK_VOLUME_FULL);
    if (bink->decoder->sample)
        AIL_set_sample_volume(bink->decoder->sample, bink->Volume * 127 / BINK_VOLUME_FULL);
}
