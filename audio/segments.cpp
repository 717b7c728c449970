// audio/segments.cpp - dynamic segment music: a list of PCM and stream
// segments played in order and round again, joined inside the half being
// filled so that no gap falls between two segments. Under the lock, from
// refills. While a segment is read the channel's sample is the segment, so
// the PCM and stream readers serve segments unchanged; the list is put back
// before anything else looks at the channel.
#include "audio/playback.h"

#include <cstdint>
#include <cstring>

namespace zyn {

namespace {

constexpr int32_t kMaxSegments = SAMPLE_MAX_SEGMENTS;
// Joins one fill logs line by line; a list of segments shorter than an
// eighth of a half (a frame, say) joins thousands of times in one fill.
constexpr int32_t kJoinLinesPerFill = 8;
// Opening a stream's decoder costs a fair part of a whole stream fill's
// decoding; a list of very short streams would open thousands in one fill
// and hold the lock for seconds. Past this many, the rest of the fill is
// silence and the next fill goes on.
constexpr int32_t kStreamOpensPerFill = 8;

int32_t SegmentCount(const Sample* list) {
    if (list->segmentCount < 0) return 0;
    return list->segmentCount > kMaxSegments ? kMaxSegments : list->segmentCount;
}

bool Matches(const Sample* segment, const Sample* list) { return segment->channels == list->channels; }

// The stream of a segment that has become current; a segment of the wrong
// channel count is never read. Whether a decoder was opened.
bool OpenIfStream(Channel* channel, const Sample* list) {
    if (channel->sample->kind != SAMPLE_STREAM || !Matches(channel->sample, list)) return false;
    OpenStream(channel);
    return true;
}

}  // namespace

// What one fill says of its joins: the first few line by line, the rest
// counted and said in one line each at the end of the fill, so that no
// list makes a fill log more than a few lines.
class JoinLog {
public:
    explicit JoinLog(const Sample* list) : list_(list) {}
    ~JoinLog() {
        if (joins_ > kJoinLinesPerFill)
            MixerLog("SOMX %d more segment joins in one fill of '%s', the last to '%s'\n", joins_ - kJoinLinesPerFill,
                     SampleName(list_), SampleName(lastJoined_));
        if (nullEntries_ > kJoinLinesPerFill)
            MixerLog("SOMX %d more empty entries met in one fill of '%s'\n", nullEntries_ - kJoinLinesPerFill,
                     SampleName(list_));
    }
    JoinLog(const JoinLog&) = delete;
    JoinLog& operator=(const JoinLog&) = delete;

    void Joined(const Sample* segment) {
        if (++joins_ <= kJoinLinesPerFill)
            MixerLog("Next segment: '%s'\n", SampleName(segment));
        else
            lastJoined_ = segment;
    }
    void NullEntry() {
        if (++nullEntries_ <= kJoinLinesPerFill) MixerLog("SOMX tried to replace current dynamic sample with NULL!\n");
    }

private:
    const Sample* list_;
    const Sample* lastJoined_ = nullptr;
    int32_t joins_ = 0;
    int32_t nullEntries_ = 0;
};

namespace {

// Bytes of a PCM segment still to be read.
int32_t PcmLeft(const Sample& segment, const Channel& channel) {
    if (!segment.data || channel.readPos < 0 || channel.readPos >= segment.length) return 0;
    return segment.length - channel.readPos;
}

// Moves the channel from the segment just ended to the next one.
Sample* Advance(Channel* channel, Sample* list, JoinLog& log) {
    channel->readPos = 0;
    channel->sample = list;
    Sample* next = NextSegment(channel, log);
    channel->sample = next;
    return next;
}

// The list was switched off and the segment being read ended after
// `produced` bytes of the half being filled: the readers write silence from
// there, and the channel finishes once the device has played up to it. The
// played count stands at lastPlayPos; the half being filled starts where the
// ring's bytes still unheard end.
void EndList(Channel* channel, int32_t produced) {
    const int64_t ring = channel->bufferBytes;
    const int64_t start = int64_t{channel->nextHalf} * (ring / 2);
    const int64_t unheard = ring > 0 ? ((start - channel->lastPlayPos) % ring + ring) % ring : 0;
    channel->looping = 0;
    channel->remaining = unheard + produced;
}

}  // namespace

Sample* CurrentSegment(Channel* channel) {
    const Sample* list = channel->sample;
    if (!channel->currentSegment && channel->segmentIndex >= 0 && channel->segmentIndex < kMaxSegments)
        channel->currentSegment = list->segments[channel->segmentIndex];
    return channel->currentSegment;
}

Sample* NextSegment(Channel* channel, JoinLog& log) {
    const Sample* list = channel->sample;
    const int32_t count = SegmentCount(list);
    channel->segmentIndex = count == 0 ? 0 : (channel->segmentIndex + 1) % count;
    if (Sample* next = list->segments[channel->segmentIndex]) {
        channel->currentSegment = next;
        return next;
    }
    log.NullEntry();
    return channel->currentSegment;
}

int64_t ListByteLength(const Sample* list) {
    int64_t bytes = 0;
    const int32_t count = SegmentCount(list);
    for (int32_t i = 0; i < count; ++i) {
        const Sample* segment = list->segments[i];
        if (segment && segment->kind != SAMPLE_DYNAMIC) bytes += SampleByteLength(segment);
    }
    return bytes;
}

int32_t ReadSegments(int32_t bytes, Channel* channel, uint8_t* destination) {
    Sample* list = channel->sample;
    // Switched off and its last segment read: silence until the end is heard.
    if (channel->lastSegment && !channel->looping) {
        std::memset(destination, 0, static_cast<size_t>(bytes));
        return 0;
    }
    const bool wasCurrent = channel->currentSegment != nullptr;
    Sample* segment = CurrentSegment(channel);
    if (!segment) {
        std::memset(destination, 0, static_cast<size_t>(bytes));
        if (channel->lastSegment) EndList(channel, 0);
        return 0;
    }
    channel->sample = segment;
    channel->looping = 0;
    if (!wasCurrent) OpenIfStream(channel, list);

    int32_t produced = 0;
    bool firstRead = true;
    int32_t streamOpens = 0;
    JoinLog log(list);
    // The segment being read has ended and the list was switched off.
    bool ended = false;
    while (produced < bytes) {
        const int32_t wanted = bytes - produced;
        uint8_t* at = destination + produced;
        int32_t got = 0;
        const bool readable = segment->kind == SAMPLE_PCM || segment->kind == SAMPLE_STREAM;
        if (readable && !Matches(segment, list)) {
            // Its frames are not the ring's: heard as silence, then the list moves on.
            MixerLog("SOMX segment '%s' has %d channels, its list '%s' %d: played as silence\n", SampleName(segment),
                     segment->channels, SampleName(list), list->channels);
            std::memset(at, 0, static_cast<size_t>(wanted));
            ended = channel->lastSegment;
            if (ended) break;
            CloseStream(channel);
            segment = Advance(channel, list, log);
            OpenIfStream(channel, list);
            break;
        }
        if (segment->kind == SAMPLE_PCM) {
            // Only what is left of the segment: the reader would write zeros
            // over the rest of the half, which the next segment then
            // overwrites (on a list of very short segments, the half over
            // and over at every join).
            const int32_t left = PcmLeft(*segment, *channel);
            got = ReadPcm(left > 0 && left < wanted ? left : wanted, channel, at);
            ended = got < wanted && channel->lastSegment;
            if (ended) {
                std::memset(at + got, 0, static_cast<size_t>(wanted - got));
            } else if (got < wanted) {
                segment = Advance(channel, list, log);
                log.Joined(segment);
                streamOpens += OpenIfStream(channel, list);
            }
        } else if (segment->kind == SAMPLE_STREAM) {
            got = ReadStream(wanted, channel, at);
            ended = got < wanted && channel->lastSegment;
            if (got < wanted && !ended) {
                CloseStream(channel);
                segment = Advance(channel, list, log);
                streamOpens += OpenIfStream(channel, list);
            }
        } else {
            MixerLog("Strange format!\n");
            MixerLog("nothing read!\n");
            std::memset(at, 0, static_cast<size_t>(wanted));
            ended = channel->lastSegment;
            break;
        }
        produced += got;
        if (ended) break;
        // A segment that ended exactly with the previous half is found at
        // the first read of this one: the next segment goes on at once.
        if (got == 0 && !firstRead) {
            MixerLog("nothing read!\n");
            break;
        }
        firstRead = false;
        if (streamOpens >= kStreamOpensPerFill && produced < bytes) {
            MixerLog("SOMX list '%s' opened %d streams in one fill: the rest of it is silence\n", SampleName(list),
                     streamOpens);
            std::memset(destination + produced, 0, static_cast<size_t>(bytes - produced));
            break;
        }
    }
    channel->sample = list;
    if (ended) {
        EndList(channel, produced);
        return produced;
    }
    channel->looping = 1;
    return produced;
}

}  // namespace zyn
