// zynor-audio.js - the page's sound output on the audio thread: 16-bit
// stereo frames come from the game's main thread (about 100 ms ahead) and
// play in order. Playing starts once that much is queued; an empty queue
// plays silence (an underrun, counted); a queue that grew past twice that
// loses its oldest frames: before playing starts (the page not yet clicked,
// the audio thread not yet running) they were never going to be heard,
// afterwards the game's clock ran ahead of the speaker (counted). With processorOptions.record, every frame received and every
// frame played is kept, for a report.
class ZynorOutput extends AudioWorkletProcessor {
  constructor(options) {
    super();
    const o = options.processorOptions || {};
    this.lead = o.leadFrames || 4410;
    this.most = 2 * this.lead;
    this.queue = [];
    this.queued = 0;      // frames in the queue
    this.offset = 0;      // frames of queue[0] already played
    this.playing = false;
    // skippedFrames: lost before playing started; droppedFrames: lost after.
    this.counts = {received: 0, played: 0, underrunFrames: 0, underruns: 0, skippedFrames: 0, droppedFrames: 0};
    this.recorded = o.record ? {received: [], played: []} : null;
    this.port.onmessage = (e) => this.receive(e.data);
  }

  receive(data) {
    if (data instanceof Int16Array) {
      this.queue.push(data);
      this.queued += data.length / 2;
      this.counts.received += data.length / 2;
      if (this.recorded) this.recorded.received.push(data);
      while (this.queued > this.most) this.drop(this.queued - this.lead);
      return;
    }
    if (data && data.report) {
      const report = {counts: this.counts, queued: this.queued, playing: this.playing};
      if (this.recorded) {
        report.received = join(this.recorded.received);
        report.played = join(this.recorded.played);
      }
      this.port.postMessage(report);
    }
  }

  drop(frames) {
    while (frames > 0 && this.queue.length) {
      const left = this.queue[0].length / 2 - this.offset;
      const n = Math.min(left, frames);
      this.offset += n;
      frames -= n;
      this.queued -= n;
      if (this.playing) this.counts.droppedFrames += n;
      else this.counts.skippedFrames += n;
      if (this.offset * 2 >= this.queue[0].length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
  }

  process(inputs, outputs) {
    const left = outputs[0][0], right = outputs[0][1], n = left.length;
    if (!this.playing && this.queued >= this.lead) this.playing = true;
    if (!this.playing) return true;
    const played = this.recorded ? new Int16Array(2 * n) : null;
    let i = 0;
    while (i < n && this.queue.length) {
      const chunk = this.queue[0];
      const count = Math.min(n - i, chunk.length / 2 - this.offset);
      for (let k = 0; k < count; ++k) {
        const l = chunk[2 * (this.offset + k)], r = chunk[2 * (this.offset + k) + 1];
        left[i + k] = l / 32768;
        right[i + k] = r / 32768;
        if (played) {
          played[2 * (i + k)] = l;
          played[2 * (i + k) + 1] = r;
        }
      }
      i += count;
      this.offset += count;
      this.queued -= count;
      if (this.offset * 2 >= chunk.length) {
        this.queue.shift();
        this.offset = 0;
      }
    }
    this.counts.played += i;
    if (i < n) {
      this.counts.underruns += 1;
      this.counts.underrunFrames += n - i;
      left.fill(0, i);
      right.fill(0, i);
    }
    if (played) this.recorded.played.push(i < n ? played.subarray(0, 2 * i) : played);
    return true;
  }
}

function join(chunks) {
  let total = 0;
  for (const c of chunks) total += c.length;
  const all = new Int16Array(total);
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return all;
}

registerProcessor('zynor-output', ZynorOutput);
