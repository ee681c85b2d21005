"""The game's music and effects, synthesised (fixed seeds, so reproducible) and encoded with lame.

Each piece of music is an exact number of bars whose tail is folded back onto its start, so
it loops without a seam; every file is checked after decoding: no clipping, no silence.
"""
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy as np
from scipy.signal import lfilter

RATE = 44100

# One loudness for everything heard in a game. What a player hears of a file is its integrated
# loudness plus 20 log10 of the sound's volume factor in the game's sound table; every piece of
# music is heard at MUSIC_LUFS, the jingles and effects at their offset above it. At base
# volume 100 every factor plays as 1.0, and the loudest music and the loudest effect together
# stay below full scale (each file's peak is checked against HEADROOM).
MUSIC_LUFS = -22.0
OFFSET_LU = {"music": 0.0, "jingle": 2.0, "effect": 0.0}
HEADROOM = 0.48
# The volume factors of the game's sound table, by file.
VOLUME_SCALE = {
    "gambaro_no_theme.mp3": 1.0, "Clav_Dungeon.mp3": 1.5, "kodoku_na_seigi.mp3": 1.5,
    "maou_bgm_cyber13.mp3": 1.0, "eiko_no_fanfare.mp3": 2.5, "maou_se_jingle01.mp3": 1.0,
    "maou_se_sound_footstep02.mp3": 2.0, "maou_se_onepoint16.mp3": 1.0,
    "maou_se_onepoint15.mp3": 1.0, "maou_se_system46.mp3": 0.5,
}
KIND = {"eiko_no_fanfare.mp3": "jingle", "maou_se_jingle01.mp3": "jingle",
        "maou_se_onepoint16.mp3": "jingle"}


def k_weighted(samples):
    """The K-weighting of loudness meters: a high shelf of about +4 dB above 1.5 kHz, then a
    high pass at about 38 Hz, as biquads for RATE."""
    def shelf():
        f0, gain_db, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
        a = 10 ** (gain_db / 40)
        w0 = 2 * np.pi * f0 / RATE
        alpha = np.sin(w0) / (2 * q)
        cos = np.cos(w0)
        b = [a * ((a + 1) + (a - 1) * cos + 2 * np.sqrt(a) * alpha),
             -2 * a * ((a - 1) + (a + 1) * cos),
             a * ((a + 1) + (a - 1) * cos - 2 * np.sqrt(a) * alpha)]
        den = [(a + 1) - (a - 1) * cos + 2 * np.sqrt(a) * alpha,
               2 * ((a - 1) - (a + 1) * cos),
               (a + 1) - (a - 1) * cos - 2 * np.sqrt(a) * alpha]
        return b, den

    def highpass():
        f0, q = 38.13547087602444, 0.5003270373238773
        w0 = 2 * np.pi * f0 / RATE
        alpha = np.sin(w0) / (2 * q)
        cos = np.cos(w0)
        b = [(1 + cos) / 2, -(1 + cos), (1 + cos) / 2]
        den = [1 + alpha, -2 * cos, 1 - alpha]
        return b, den

    for b, den in (shelf(), highpass()):
        samples = lfilter(b, den, samples)
    return samples


def loudness(samples):
    """Integrated loudness in LUFS: K-weighted mean square over 400 ms blocks (75 % overlap),
    gated at -70 LUFS and then 10 LU below the ungated level. A sound shorter than one block is
    one block. The game plays a mono file on both channels."""
    weighted = 2 * k_weighted(samples) ** 2  # both channels
    block, step = int(0.4 * RATE), int(0.1 * RATE)
    if len(weighted) <= block:
        powers = np.array([weighted.mean()])
    else:
        starts = range(0, len(weighted) - block + 1, step)
        powers = np.array([weighted[i:i + block].mean() for i in starts])
    lufs = lambda p: -0.691 + 10 * np.log10(p)  # noqa: E731
    gated = powers[lufs(powers) > -70]
    relative = lufs(gated.mean()) - 10
    return lufs(gated[lufs(gated) > relative].mean())


def file_target(name):
    """The loudness the file itself must have to be heard at its level."""
    kind = "music" if name in MUSIC else KIND.get(name, "effect")
    return MUSIC_LUFS + OFFSET_LU[kind] - 20 * np.log10(VOLUME_SCALE[name])


def midi_hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def envelope(n, attack, decay, sustain, release):
    """ADSR over n samples; times in seconds."""
    a, d, r = (max(1, int(t * RATE)) for t in (attack, decay, release))
    env = np.full(n, sustain, np.float64)
    env[:min(a, n)] = np.linspace(0, 1, a)[:n]
    if a < n:
        env[a:min(a + d, n)] = np.linspace(1, sustain, d)[:max(0, min(d, n - a))]
    env[max(0, n - r):] *= np.linspace(1, 0, min(r, n))
    return env


def tone(freq, seconds, kind="sine", adsr=(0.005, 0.08, 0.6, 0.05), vibrato=0.0):
    n = max(1, int(seconds * RATE))
    t = np.arange(n) / RATE
    phase = 2 * np.pi * freq * t
    if vibrato:
        phase += vibrato * np.sin(2 * np.pi * 5.5 * t)
    if kind == "sine":
        w = np.sin(phase)
    elif kind == "square":  # softened: odd harmonics rolled off
        w = sum(np.sin(k * phase) / k for k in (1, 3, 5, 7, 9)) * 0.8
    elif kind == "pulse":
        w = sum(np.sin(k * phase) * np.sin(k * np.pi * 0.25) / k for k in range(1, 10)) * 0.9
    elif kind == "saw":
        w = sum(np.sin(k * phase) / k for k in range(1, 12)) * 0.6
    elif kind == "triangle":
        w = sum(((-1) ** i) * np.sin((2 * i + 1) * phase) / (2 * i + 1) ** 2
                for i in range(5)) * 0.8
    elif kind == "pluck":  # bright attack, harmonics dying fast: a clavinet-like pluck
        w = sum(np.sin(k * phase) * np.exp(-t * (3 + 5 * k)) / k for k in range(1, 10))
    elif kind == "bell":
        w = (np.sin(phase) + 0.5 * np.sin(2.76 * phase) * np.exp(-t * 4)
             + 0.25 * np.sin(5.4 * phase) * np.exp(-t * 8))
    elif kind == "epiano":
        w = np.sin(phase + 0.8 * np.sin(phase) * np.exp(-t * 3))
    else:
        raise ValueError(kind)
    return w * envelope(n, *adsr)


def kick(seconds=0.25):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    f = 50 + 90 * np.exp(-t * 30)
    return np.sin(2 * np.pi * np.cumsum(f) / RATE) * np.exp(-t * 12)


def noise_hit(rng, seconds, decay, highpass=False):
    n = int(seconds * RATE)
    w = rng.uniform(-1, 1, n)
    if highpass:
        w = np.diff(w, prepend=0.0)
    return w * np.exp(-np.arange(n) / RATE * decay)


class Track:
    def __init__(self, seconds):
        self.buffer = np.zeros(int(seconds * RATE) + 4 * RATE)
        self.length = int(seconds * RATE)

    def add(self, start_seconds, samples, gain):
        i = int(start_seconds * RATE)
        self.buffer[i:i + len(samples)] += samples * gain

    def looped(self):
        """The tail that rings past the loop point is laid over the start: seamless."""
        out = self.buffer[:self.length].copy()
        tail = self.buffer[self.length:]
        out[:len(tail)] += tail[:self.length]
        return out


SCALES = {"major": [0, 2, 4, 5, 7, 9, 11], "minor": [0, 2, 3, 5, 7, 8, 10],
          "dorian": [0, 2, 3, 5, 7, 9, 10], "phrygian": [0, 1, 3, 5, 7, 8, 10]}


def degree_note(root, scale, degree, octave=0):
    steps = SCALES[scale]
    return root + 12 * (octave + degree // 7) + steps[degree % 7]


def compose(piece, seed):
    """Chords, bass, a phrase-structured melody and drums over `bars` bars."""
    rng = np.random.default_rng(seed)
    beat = 60.0 / piece["bpm"]
    bar = 4 * beat
    bars = piece["bars"]
    track = Track(bars * bar)
    root, scale = piece["root"], piece["scale"]
    progression = piece["progression"]

    # A four-bar motif, varied: A A' B A.
    def motif(variation):
        notes = []
        position = 0.0
        pattern_rng = np.random.default_rng(seed * 7 + variation)
        degree = 4
        while position < 4 * 4 - 1e-9:
            length = pattern_rng.choice(piece["rhythm"])
            length = min(length, 16 - position)
            degree = int(np.clip(degree + pattern_rng.choice([-2, -1, -1, 0, 1, 1, 2]), 0, 9))
            rest = pattern_rng.random() < piece.get("rests", 0.12)
            notes.append((position, length, None if rest else degree))
            position += length
        return notes

    phrases = [motif(0), motif(1), motif(2), motif(0)]
    for b in range(bars):
        start = b * bar
        chord_degree = progression[b % len(progression)]
        chord = [degree_note(root, scale, chord_degree + k) for k in (0, 2, 4)]
        # Pad or chord stabs.
        for note in chord:
            if piece["pad"] == "stabs":
                for k in range(4):
                    track.add(start + k * beat + beat / 2,
                              tone(midi_hz(note), beat * 0.3, "pulse", (0.003, 0.05, 0.3, 0.05)), 0.05)
            else:
                track.add(start, tone(midi_hz(note), bar, piece["pad"], (0.3, 0.4, 0.7, 0.6)), 0.06)
        # Bass.
        bass_note = degree_note(root - 24, scale, chord_degree)
        for k, accent in enumerate(piece["bass"]):
            if accent:
                step = bar / len(piece["bass"])
                note = bass_note + (12 if accent == 2 else 0)
                track.add(start + k * step, tone(midi_hz(note), step * 0.9, piece["bass_kind"],
                                                 (0.005, 0.1, 0.6, 0.04)), 0.22)
        # Melody, phrase by phrase.
        if piece.get("melody", True):
            phrase = phrases[(b // 4) % 4]
            for position, length, degree in phrase:
                if degree is None or not (b % 4) * 4 <= position < (b % 4 + 1) * 4:
                    continue
                when = start + (position - (b % 4) * 4) * beat
                note = degree_note(root + 12, scale, degree)
                track.add(when, tone(midi_hz(note), length * beat * 0.95, piece["lead"],
                                     piece["lead_adsr"], vibrato=piece.get("vibrato", 0.0)),
                          piece["lead_gain"])
        # Drums.
        for k, hit in enumerate(piece["drums"]):
            when = start + k * bar / len(piece["drums"])
            if "k" in hit:
                track.add(when, kick(), 0.35)
            if "s" in hit:
                track.add(when, noise_hit(rng, 0.18, 18), 0.12)
            if "h" in hit:
                track.add(when, noise_hit(rng, 0.05, 60, highpass=True), 0.05)
        # Sparse bells for atmosphere.
        if piece.get("bells") and rng.random() < piece["bells"]:
            note = degree_note(root + 24, scale, int(rng.integers(0, 7)))
            track.add(start + beat * int(rng.integers(0, 4)),
                      tone(midi_hz(note), 2.5, "bell", (0.002, 0.3, 0.3, 1.5)), 0.08)
    return track.looped()


def bars_for(bpm, seconds=32.0, multiple=4):
    bar = 4 * 60.0 / bpm
    bars = int(np.ceil(seconds / bar))
    return bars + (-bars) % multiple


MUSIC = {
    # Cheerful: bright major, bouncy bass, a square-wave lead.
    "gambaro_no_theme.mp3": dict(bpm=132, root=60, scale="major", progression=[0, 4, 5, 3],
                                 pad="triangle", bass=[1, 0, 2, 0, 1, 0, 2, 0], bass_kind="triangle",
                                 lead="square", lead_adsr=(0.005, 0.06, 0.5, 0.04), lead_gain=0.13,
                                 rhythm=[0.5, 0.5, 1.0, 1.0, 1.5], drums=["kh", "h", "sh", "h"] * 2),
    # Adventurous: dorian minor, a plucked clavinet-like lead over a driving bass.
    "Clav_Dungeon.mp3": dict(bpm=118, root=62, scale="dorian", progression=[0, 6, 5, 6],
                             pad="stabs", bass=[1, 1, 2, 1, 1, 1, 2, 1], bass_kind="saw",
                             lead="pluck", lead_adsr=(0.002, 0.1, 0.5, 0.05), lead_gain=0.2,
                             rhythm=[0.5, 0.5, 0.5, 1.0], drums=["kh", "h", "sh", "h", "kh", "kh", "sh", "h"]),
    # Tense: low phrygian drone, a sparse high line and distant bells.
    "kodoku_na_seigi.mp3": dict(bpm=92, root=57, scale="phrygian", progression=[0, 1, 0, 6],
                                pad="saw", bass=[1, 0, 0, 1, 0, 0, 1, 0], bass_kind="saw",
                                lead="pulse", lead_adsr=(0.02, 0.2, 0.4, 0.2), lead_gain=0.09,
                                rhythm=[1.0, 1.5, 2.0, 0.5], rests=0.3, vibrato=0.15, bells=0.5,
                                drums=["k", "", "h", "", "k", "k", "s", ""]),
    # Calm: major-seventh colours, soft electric piano, no drums.
    "maou_bgm_cyber13.mp3": dict(bpm=84, root=65, scale="major", progression=[0, 5, 3, 4],
                                 pad="sine", bass=[1, 0, 0, 0, 1, 0, 0, 0], bass_kind="sine",
                                 lead="epiano", lead_adsr=(0.01, 0.4, 0.3, 0.3), lead_gain=0.16,
                                 rhythm=[1.0, 1.0, 2.0, 0.5], rests=0.2, bells=0.3,
                                 drums=["", "", "", ""]),
}


def fanfare():
    out = np.zeros(int(2.8 * RATE))
    notes = [(0.0, 72, 0.14), (0.15, 72, 0.14), (0.3, 72, 0.14), (0.45, 76, 0.5), (0.95, 79, 0.3),
             (1.25, 84, 1.4)]
    for start, note, length in notes:
        for detune in (0.0, 0.004):
            w = tone(midi_hz(note) * (1 + detune), length, "saw", (0.01, 0.1, 0.8, 0.25), vibrato=0.1)
            i = int(start * RATE)
            out[i:i + len(w)] += w * 0.25
        chord = tone(midi_hz(note - 12), length, "triangle", (0.01, 0.1, 0.7, 0.2))
        out[int(start * RATE):int(start * RATE) + len(chord)] += chord * 0.2
    return out


def sequence(notes, kind, adsr, total, gain=0.4):
    out = np.zeros(int(total * RATE))
    for start, note, length in notes:
        w = tone(midi_hz(note), length, kind, adsr)
        i = int(start * RATE)
        out[i:i + len(w)] += w * gain
    return out


def footstep(rng):
    t = np.arange(int(0.14 * RATE)) / RATE
    thump = np.sin(2 * np.pi * (90 + 60 * np.exp(-t * 40)) * t) * np.exp(-t * 35)
    scuff = rng.uniform(-1, 1, len(t)) * np.exp(-t * 55) * 0.35
    return thump + scuff


def transition(rng):
    n = int(0.45 * RATE)
    t = np.arange(n) / RATE
    sweep = np.sin(2 * np.pi * np.cumsum(400 + 1800 * t / t[-1]) / RATE)
    return sweep * envelope(n, 0.02, 0.1, 0.6, 0.25) * 0.5 + \
        sequence([(0.15, 88, 0.25), (0.25, 93, 0.2)], "bell", (0.002, 0.1, 0.3, 0.15), 0.45, 0.3)


EFFECTS = {
    "eiko_no_fanfare.mp3": lambda rng: fanfare(),
    "maou_se_jingle01.mp3": lambda rng: sequence(
        [(0.0, 67, 0.25), (0.25, 66, 0.25), (0.5, 65, 0.25), (0.75, 64, 0.9)], "square",
        (0.005, 0.1, 0.6, 0.3), 1.8),
    "maou_se_sound_footstep02.mp3": footstep,
    "maou_se_onepoint16.mp3": lambda rng: sequence(
        [(0.0, 84, 0.6), (0.08, 88, 0.6), (0.16, 91, 0.6), (0.24, 96, 0.9)], "bell",
        (0.002, 0.2, 0.4, 0.5), 1.3, 0.3),
    "maou_se_onepoint15.mp3": transition,
    "maou_se_system46.mp3": lambda rng: sequence(
        [(0.0, 81, 0.06), (0.05, 88, 0.07)], "sine", (0.002, 0.02, 0.6, 0.03), 0.13, 0.6),
}


def master(samples, name):
    """Brought to the loudness at which the game should play it; limited where the peak would
    leave no headroom (each limit noted by the check)."""
    samples = samples * 10 ** ((file_target(name) - loudness(samples)) / 20)
    peak = np.max(np.abs(samples))
    if peak > HEADROOM * 0.97:
        sys.exit(f"{name}: {peak:.3f} peak at its loudness, above the headroom")
    return samples


def encode(samples, path: Path, music: bool):
    samples = master(samples, path.name)
    # The encoder's filtering and its padding move the loudness a little: measured on the
    # decoded file, corrected once.
    lame(samples, path, music)
    samples = samples * 10 ** ((file_target(path.name) - loudness(decode(path))) / 20)
    lame(samples, path, music)
    check(path, music)


def lame(samples, path: Path, music: bool):
    pcm = (samples * 32767).astype("<i2")
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "in.wav"
        with wave.open(str(wav), "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        bitrate = "112" if music else "96"
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", bitrate, "--noreplaygain",
                        str(wav), str(path)], check=True)


def decode(path: Path):
    with tempfile.TemporaryDirectory() as tmp:
        wav = Path(tmp) / "out.wav"
        subprocess.run(["lame", "--quiet", "--decode", str(path), str(wav)], check=True)
        with wave.open(str(wav), "rb") as w:
            data = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(np.float64) / 32768
            return data.reshape(-1, w.getnchannels()).mean(axis=1)


def check(path: Path, music: bool):
    """The listening test's measurable part: levels of the decoded file."""
    data = decode(path)
    peak = np.max(np.abs(data))
    if peak >= HEADROOM:
        sys.exit(f"{path.name}: peak {peak:.3f}, above the headroom")
    heard = loudness(data) + 20 * np.log10(VOLUME_SCALE[path.name])
    print(f"{path.name}: {loudness(data):.1f} LUFS in the file, heard at {heard:.1f}, "
          f"peak {peak:.3f}")
    if abs(loudness(data) - file_target(path.name)) > 0.5:
        sys.exit(f"{path.name}: heard at {heard:.1f} LUFS, not at its target")
    if music:
        seconds = len(data) / RATE
        if seconds < 30:
            sys.exit(f"{path.name}: only {seconds:.1f} s long")
        per_second = data[:int(seconds) * RATE].reshape(-1, RATE)
        rms = np.sqrt((per_second ** 2).mean(axis=1))
        if rms.min() < 0.005:
            sys.exit(f"{path.name}: silent second at {int(np.argmin(rms))} s")
    elif np.sqrt((data ** 2).mean()) < 0.003:
        sys.exit(f"{path.name}: too quiet")


def main(out_dir: Path) -> None:
    sounds = out_dir / "sounds"
    sounds.mkdir(parents=True, exist_ok=True)
    for seed, (name, piece) in enumerate(MUSIC.items(), start=1):
        piece = dict(piece, bars=bars_for(piece["bpm"]))
        encode(compose(piece, seed), sounds / name, music=True)
    for seed, (name, make) in enumerate(EFFECTS.items(), start=20):
        encode(make(np.random.default_rng(seed)), sounds / name, music=False)


if __name__ == "__main__":
    main(Path(sys.argv[1] if len(sys.argv) > 1 else "assets"))
