#!/usr/bin/python3
"""Synthesises every sound of the game into Resources/Sounds/ (16-bit PCM mono WAV).

Effects are 44100 Hz, the two music loops 22050 Hz to keep them small. Noise
comes from fixed seeds, so a run always writes the same bytes. Every effect
starts and ends at silence through short fades; the loops are rendered on a
circular buffer (note tails wrap to the start), so they repeat without a seam.
"""

import math
import os
import wave

import numpy as np

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "Resources", "Sounds")

SR = 44100
MUSIC_SR = 22050
PEAK = 10 ** (-3 / 20)  # -3 dBFS


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


NOTE = {n: i for i, n in enumerate(["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def hz(name):
    """'C5', 'F#4' -> frequency."""
    pitch, octave = name[:-1], int(name[-1])
    return midi(12 * (octave + 1) + NOTE[pitch])


# ---------------------------------------------------------------- building blocks


def t_axis(dur, sr):
    return np.arange(int(round(dur * sr))) / sr


def env(n, sr, attack=0.004, release=0.03, hold=None):
    """Raised-cosine attack and release around a flat hold: no steps, little spectral splash."""
    e = np.ones(n)
    a = max(1, int(attack * sr))
    r = max(1, int(release * sr))
    e[:a] = 0.5 * (1 - np.cos(np.linspace(0, math.pi, a, endpoint=False)))
    if r < n:
        e[-r:] *= 0.5 * (1 + np.cos(np.linspace(0, math.pi, r)))
    return e


def partials(freq, dur, sr, harmonics, tau, attack=0.003, release=0.04, glide=None, vibrato=(0.0, 0.0)):
    """Additive tone. harmonics: [(ratio, amp, decay_speed)], tau: base decay time in s."""
    t = t_axis(dur, sr)
    f = np.full_like(t, freq)
    if glide is not None:
        f = freq * (glide / freq) ** (t / dur)
    if vibrato[0] > 0:
        f = f * (1 + vibrato[1] * np.sin(2 * math.pi * vibrato[0] * t) * np.clip(t / 0.15, 0, 1))
    phase = 2 * math.pi * np.cumsum(f) / sr
    out = np.zeros_like(t)
    for ratio, amp, speed in harmonics:
        if freq * ratio >= sr * 0.45:
            continue
        out += amp * np.sin(phase * ratio) * np.exp(-t * speed / tau)
    return out * env(len(t), sr, attack, release)


def bell(freq, dur, sr=SR, tau=0.35):
    return partials(freq, dur, sr, [(1, 1.0, 1), (2, 0.45, 1.8), (3, 0.18, 2.6), (4.17, 0.1, 3.5),
                                    (5.43, 0.05, 4.5)], tau)


def pluck(freq, dur, sr=SR, tau=0.3, bright=1.5):
    harmonics = [(k, 1.0 / k ** bright, 1 + 0.6 * (k - 1)) for k in range(1, 9)]
    return partials(freq, dur, sr, harmonics, tau, attack=0.002)


def marimba(freq, dur, sr=SR, tau=0.28):
    return partials(freq, dur, sr, [(1, 1.0, 1), (3.93, 0.25, 3.5), (9.2, 0.05, 7)], tau, attack=0.002)


def epiano(freq, dur, sr=SR, tau=0.9):
    return partials(freq, dur, sr, [(1, 1.0, 1), (2, 0.28, 2.0), (3, 0.08, 3.0), (7.1, 0.02, 9)], tau,
                    attack=0.004, release=0.08)


def soft_lead(freq, dur, sr=SR):
    return partials(freq, dur, sr, [(1, 1.0, 0.2), (2, 0.18, 0.4), (3, 0.12, 0.5), (5, 0.04, 0.8)], 1.2,
                    attack=0.02, release=0.08, vibrato=(5.5, 0.004))


def bass(freq, dur, sr=SR):
    return partials(freq, dur, sr, [(1, 1.0, 0.5), (2, 0.3, 1.0), (3, 0.1, 1.6)], 0.9, attack=0.008,
                    release=0.06)


def noise(dur, sr, seed):
    return np.random.default_rng(seed).standard_normal(int(round(dur * sr)))


def band(x, sr, lo=None, hi=None, order=2, circular=False):
    """Zero-phase Butterworth-shaped filter in the frequency domain."""
    n = len(x)
    pad = 0 if circular else min(n, int(0.05 * sr)) + 1024
    y = np.concatenate([x, np.zeros(pad)])
    spectrum = np.fft.rfft(y)
    f = np.fft.rfftfreq(len(y), 1 / sr)
    g = np.ones_like(f)
    if hi is not None:
        g /= np.sqrt(1 + (f / hi) ** (2 * order))
    if lo is not None:
        g /= np.sqrt(1 + (lo / np.maximum(f, 1e-3)) ** (2 * order))
    return np.fft.irfft(spectrum * g, len(y))[:n]


def decay(dur, sr, tau, attack=0.002):
    t = t_axis(dur, sr)
    return np.exp(-t / tau) * env(len(t), sr, attack, min(0.02, dur / 4))


def kick(sr, dur=0.3):
    t = t_axis(dur, sr)
    f = 45 + 85 * np.exp(-t / 0.04)
    return np.sin(2 * math.pi * np.cumsum(f) / sr) * np.exp(-t / 0.09) * env(len(t), sr, 0.002, 0.03)


def hat(sr, seed, dur=0.05):
    return band(noise(dur, sr, seed) * decay(dur, sr, 0.012), sr, lo=6000, hi=sr * 0.4)


def shaker(sr, seed, dur=0.07):
    return band(noise(dur, sr, seed) * decay(dur, sr, 0.02, attack=0.008), sr, lo=3500, hi=9000)


def clap(sr, seed, dur=0.16):
    return band(noise(dur, sr, seed) * decay(dur, sr, 0.04), sr, lo=900, hi=3000)


def place(buf, sig, at, gain=1.0, wrap=False):
    i = int(round(at))
    n = len(sig)
    if wrap:
        idx = (np.arange(n) + i) % len(buf)
        np.add.at(buf, idx, sig * gain)
    else:
        end = min(len(buf), i + n)
        buf[i:end] += sig[:end - i] * gain
    return buf


def fades(x, sr, fin=0.002, fout=0.015):
    a = max(1, int(fin * sr))
    b = max(1, int(fout * sr))
    x = x.copy()
    x[:a] *= np.linspace(0, 1, a)
    x[-b:] *= 0.5 * (1 + np.cos(np.linspace(0, math.pi, b)))
    return x


def normalise(x, peak=PEAK):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def write(name, x, sr, loop=False, peak_db=-3.0):
    os.makedirs(OUT, exist_ok=True)
    x = normalise(x - np.mean(x) if loop else x, 10 ** (peak_db / 20))
    if not loop:
        x = fades(x, sr)
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(pcm.tobytes())


def buf(dur, sr=SR):
    return np.zeros(int(round(dur * sr)))


# ---------------------------------------------------------------- effects


def fx_button():
    b = buf(0.14)
    place(b, partials(880, 0.12, SR, [(1, 1, 1), (2, 0.25, 2)], 0.03, glide=1180), 0)
    place(b, band(noise(0.01, SR, 1) * decay(0.01, SR, 0.003), SR, lo=2000, hi=8000), 0, 0.15)
    return b


def fx_click():
    # A light tap of two tiles: damped wooden resonances plus a short tick.
    b = buf(0.12)
    for f, a, tau in ((1250, 1.0, 0.018), (2330, 0.5, 0.012), (3900, 0.25, 0.008)):
        place(b, partials(f, 0.1, SR, [(1, 1, 1)], tau, attack=0.0008), 0, a)
    place(b, band(noise(0.02, SR, 2) * decay(0.02, SR, 0.004, 0.0005), SR, lo=1500, hi=7000), 0, 0.3)
    return b


def fx_no():
    # A soft "uh-uh": two muted low notes, the second a little lower, no attack click.
    b = buf(0.34)
    for at, f in ((0.0, 330), (0.15, 277)):
        place(b, partials(f, 0.16, SR, [(1, 1, 1), (2, 0.18, 2)], 0.07, attack=0.012, release=0.05), int(at * SR), 0.8)
    return b


SCALE = ["C5", "D5", "E5", "F5", "G5", "A5", "B5", "C6"]


def fx_clear(i):
    f = hz(SCALE[i])
    b = buf(0.6)
    place(b, bell(f, 0.58, tau=0.22), 0, 1.0)
    place(b, bell(f * 1.5, 0.45, tau=0.16), 0.025 * SR, 0.35)  # a fifth above, slightly late: sparkle
    place(b, pluck(f / 2, 0.3, tau=0.08, bright=2.0), 0, 0.35)
    return b


def fx_shuffle():
    b = buf(0.75)
    rng = np.random.default_rng(3)
    n = 26
    for k in range(n):
        at = 0.02 + 0.6 * k / n + rng.uniform(-0.006, 0.006)
        env_gain = math.sin(math.pi * (k + 0.5) / n) ** 0.7
        tick = band(noise(0.03, SR, 100 + k) * decay(0.03, SR, 0.006, 0.0008), SR, lo=1800, hi=6500)
        place(b, tick, at * SR, env_gain * rng.uniform(0.6, 1.0))
    whoosh = band(noise(0.7, SR, 4), SR, lo=500, hi=2500) * np.sin(np.linspace(0, math.pi, int(round(0.7 * SR)))) ** 2
    place(b, whoosh, 0.02 * SR, 0.12)
    return b


def fx_win():
    b = buf(2.0)
    seq = [("C5", 0.0), ("E5", 0.12), ("G5", 0.24), ("C6", 0.36)]
    for n, at in seq:
        place(b, bell(hz(n), 0.6, tau=0.25), at * SR, 0.7)
        place(b, soft_lead(hz(n), 0.14), at * SR, 0.25)
    for n in ("C5", "E5", "G5", "C6"):
        place(b, epiano(hz(n), 1.5, tau=0.6), 0.52 * SR, 0.35)
        place(b, bell(hz(n) * 2, 1.2, tau=0.4), 0.52 * SR, 0.1)
    place(b, bass(hz("C3"), 1.4), 0.52 * SR, 0.6)
    return b


def fx_lose():
    b = buf(1.9)
    for i, (n, at, d) in enumerate((("G4", 0.0, 0.32), ("F#4", 0.34, 0.32), ("F4", 0.68, 0.32),
                                    ("E4", 1.02, 0.8))):
        tone = partials(hz(n), d, SR, [(1, 1, 0.3), (2, 0.35, 0.6), (3, 0.15, 0.9)], 1.0, attack=0.02,
                        release=0.1, vibrato=(5.0, 0.012 if i == 3 else 0.004),
                        glide=hz(n) * (0.97 if i == 3 else 1.0))
        place(b, band(tone, SR, hi=2500), at * SR, 0.8)
    place(b, bass(hz("C3"), 1.0), 1.02 * SR, 0.4)
    return b


def fx_gift():
    b = buf(1.5)
    notes = ["C6", "E6", "G6", "C7", "E7"]
    for k, n in enumerate(notes):
        place(b, bell(hz(n), 0.7, tau=0.22), (0.05 + 0.07 * k) * SR, 0.5)
    rng = np.random.default_rng(5)
    for k in range(14):
        f = hz("C7") * 2 ** (rng.integers(0, 12) / 12)
        place(b, bell(f, 0.3, tau=0.08), (0.35 + rng.uniform(0, 0.8)) * SR, 0.15)
    for n in ("C5", "E5", "G5"):
        place(b, epiano(hz(n), 1.0, tau=0.5), 0.4 * SR, 0.25)
    return b


def fx_threestar():
    b = buf(1.6)
    for k, n in enumerate(("E5", "G5", "C6")):
        at = 0.05 + 0.28 * k
        place(b, bell(hz(n), 0.7, tau=0.3), at * SR, 0.75)
        place(b, bell(hz(n) * 2, 0.4, tau=0.12), at * SR, 0.25)
        place(b, band(noise(0.25, SR, 20 + k) * decay(0.25, SR, 0.06), SR, lo=7000, hi=14000), at * SR, 0.06)
    for n in ("C5", "E5", "G5", "C6"):
        place(b, epiano(hz(n), 0.9, tau=0.45), 0.61 * SR, 0.22)
    return b


def fx_ice():
    b = buf(0.7)
    crack = band(noise(0.08, SR, 6) * decay(0.08, SR, 0.015, 0.0005), SR, lo=2500, hi=12000)
    place(b, crack, 0, 0.9)
    rng = np.random.default_rng(7)
    for k in range(9):
        f = rng.uniform(2600, 6200)
        place(b, partials(f, 0.35, SR, [(1, 1, 1), (1.51, 0.4, 1.5)], rng.uniform(0.04, 0.1), attack=0.001),
              rng.uniform(0, 0.12) * SR, rng.uniform(0.15, 0.35))
    tinkle = band(noise(0.5, SR, 8) * decay(0.5, SR, 0.1), SR, lo=5000, hi=11000)
    place(b, tinkle, 0.03 * SR, 0.15)
    return b


def metal_hit(f, dur, tau):
    return partials(f, dur, SR, [(1, 1, 1), (2.76, 0.55, 1.3), (5.4, 0.3, 1.8), (8.93, 0.12, 2.4)], tau,
                    attack=0.0008)


def fx_lock():
    b = buf(0.6)
    place(b, metal_hit(620, 0.4, 0.09), 0, 0.7)
    place(b, band(noise(0.03, SR, 9) * decay(0.03, SR, 0.006, 0.0005), SR, lo=2000, hi=9000), 0, 0.4)
    place(b, metal_hit(880, 0.35, 0.07), 0.09 * SR, 0.5)
    # Chain rattle.
    for k in range(6):
        place(b, metal_hit(1400 + 170 * k, 0.08, 0.015), (0.16 + 0.035 * k) * SR, 0.25 * (1 - k / 7))
    return b


def fx_stone():
    b = buf(0.75)
    t = t_axis(0.5, SR)
    thump = np.sin(2 * math.pi * np.cumsum(70 + 60 * np.exp(-t / 0.03)) / SR) * np.exp(-t / 0.12)
    place(b, thump * env(len(t), SR, 0.002, 0.05), 0, 0.9)
    crumble = band(noise(0.6, SR, 10), SR, lo=150, hi=1800)
    rng = np.random.default_rng(11)
    grains = np.zeros(len(crumble))
    for k in range(40):
        i = int(rng.uniform(0, 0.45) * SR)
        grains[i:i + 300] += np.hanning(300) * rng.uniform(0.3, 1.0)
    place(b, crumble * (grains * 0.6 + decay(0.6, SR, 0.15)), 0.01 * SR, 0.5)
    return b


def fx_prop_reset():
    b = buf(0.95)
    n = int(round(0.85 * SR))
    x = noise(0.85, SR, 12)
    # Swirl: a band of noise sweeping up then down, in overlapping chunks.
    out = np.zeros(n)
    chunk = 2048
    win = np.hanning(chunk)
    for s in range(0, n - chunk, chunk // 4):
        pos = s / n
        centre = 600 * 2 ** (3 * math.sin(math.pi * pos))
        seg = band(x[s:s + chunk] * win, SR, lo=centre / 1.6, hi=centre * 1.6, circular=True)
        out[s:s + chunk] += seg
    place(b, out * np.sin(np.linspace(0, math.pi, n)) ** 1.5, 0, 0.35)
    for k, nn in enumerate(("G5", "C6", "E6", "G6")):
        place(b, bell(hz(nn), 0.4, tau=0.15), (0.2 + 0.1 * k) * SR, 0.35)
    return b


def fx_prop_seek():
    b = buf(0.9)
    place(b, bell(hz("E6"), 0.6, tau=0.25), 0.0, 0.6)
    place(b, bell(hz("B6"), 0.7, tau=0.3), 0.14 * SR, 0.6)
    rng = np.random.default_rng(13)
    for k in range(8):
        place(b, bell(hz("E7") * 2 ** (rng.integers(0, 7) / 12), 0.2, tau=0.05), (0.2 + 0.06 * k) * SR, 0.12)
    return b


def fx_prop_time():
    b = buf(1.0)
    for k, f in enumerate((2100, 1600, 2100, 1600)):
        place(b, marimba(f, 0.08, tau=0.02), 0.11 * k * SR, 0.5)
    for k, nn in enumerate(("C6", "E6", "G6")):
        place(b, bell(hz(nn), 0.5, tau=0.2), (0.48 + 0.08 * k) * SR, 0.45)
    return b


def fx_lost_star():
    b = buf(0.6)
    place(b, partials(hz("E5"), 0.5, SR, [(1, 1, 0.6), (2, 0.2, 1.2), (3, 0.08, 1.6)], 0.35, attack=0.006,
                      release=0.1, glide=hz("A4")), 0, 0.8)
    return b


def fx_countdown():
    b = buf(0.14)
    place(b, marimba(1046.5, 0.12, tau=0.03), 0, 0.9)
    place(b, band(noise(0.01, SR, 14) * decay(0.01, SR, 0.002, 0.0005), SR, lo=2500, hi=8000), 0, 0.2)
    return b


def fx_go():
    b = buf(0.9)
    for nn in ("C5", "E5", "G5", "C6"):
        place(b, soft_lead(hz(nn), 0.55), 0, 0.28)
        place(b, bell(hz(nn), 0.7, tau=0.2), 0, 0.3)
    place(b, bass(hz("C3"), 0.5), 0, 0.5)
    sweep = band(noise(0.3, SR, 15), SR, lo=3000, hi=10000) * np.linspace(0, 1, int(round(0.3 * SR))) ** 2
    place(b, sweep * env(len(sweep), SR, 0.01, 0.05), 0, 0.12)
    return b


# ---------------------------------------------------------------- music


def chord_notes(root, kind, octave=4):
    base = 12 * (octave + 1) + NOTE[root]
    steps = {"maj": (0, 4, 7), "min": (0, 3, 7), "dom7": (0, 4, 7, 10)}[kind]
    return [base + s for s in steps]


def render_loop(bpm, bars, chords, melody, style):
    sr = MUSIC_SR
    beat = 60.0 / bpm
    total = bars * 4 * beat
    out = np.zeros(int(round(total * sr)))
    mel_bus = np.zeros_like(out)

    for bar, (root, kind) in enumerate(chords):
        t0 = bar * 4 * beat
        notes = chord_notes(root, kind, 4)
        # Broken-chord accompaniment in eighths.
        pattern = [0, 1, 2, 1, 0, 2, 1, 2] if style == "menu" else [0, 2, 1, 2, 0, 2, 1, 2]
        for k, idx in enumerate(pattern):
            n = notes[idx % len(notes)] + (12 if idx >= 3 else 0)
            place(out, epiano(midi(n), beat * 1.2, sr, tau=0.5), (t0 + k * beat / 2) * sr, 0.16, wrap=True)
        # Bass: root on 1, fifth on 3; the game loop bounces on the off-beats.
        r = chord_notes(root, kind, 2)[0]
        if style == "menu":
            place(out, bass(midi(r), beat * 1.8, sr), t0 * sr, 0.45, wrap=True)
            place(out, bass(midi(r + 7), beat * 1.8, sr), (t0 + 2 * beat) * sr, 0.38, wrap=True)
        else:
            for k, (off, iv) in enumerate(((0, 0), (1.5, 0), (2, 7), (3.5, 12))):
                place(out, bass(midi(r + iv), beat * 0.45, sr), (t0 + off * beat) * sr, 0.42, wrap=True)
        # Light percussion.
        for q in range(4):
            at = t0 + q * beat
            if style == "game":
                if q in (0, 2):
                    place(out, kick(sr), at * sr, 0.38, wrap=True)
                if q in (1, 3):
                    place(out, clap(sr, 300 + bar * 4 + q), at * sr, 0.1, wrap=True)
                place(out, hat(sr, 500 + bar * 8 + q), (at + beat / 2) * sr, 0.08, wrap=True)
            else:
                place(out, shaker(sr, 700 + bar * 4 + q), (at + beat / 2) * sr, 0.05, wrap=True)
                if q == 0:
                    place(out, kick(sr), at * sr, 0.2, wrap=True)

    pos = 0.0
    for name, dur in melody:
        if name != "-":
            f = hz(name)
            voice = marimba(f, max(dur * beat * 1.6, 0.35), sr, tau=0.3) if style == "game" else \
                bell(f, max(dur * beat * 1.8, 0.5), sr, tau=0.45)
            place(mel_bus, voice, pos * beat * sr, 0.42 if style == "game" else 0.36, wrap=True)
            place(mel_bus, soft_lead(f, dur * beat * 0.95, sr), pos * beat * sr, 0.12, wrap=True)
        pos += dur
    assert abs(pos - bars * 4) < 1e-6, (pos, bars * 4)
    # A small echo on the melody, wrapped like everything else.
    echo = np.roll(mel_bus, int(beat * 0.75 * sr)) * 0.25
    out = out + mel_bus + echo
    out = band(out, sr, hi=6000, order=2, circular=True)
    return out


MENU_CHORDS = [("C", "maj"), ("A", "min"), ("F", "maj"), ("G", "maj")] * 2
MENU_MELODY = [
    ("E5", 1), ("G5", 1), ("A5", 0.5), ("G5", 0.5), ("E5", 1),
    ("C5", 1), ("E5", 1), ("D5", 2),
    ("F5", 1), ("A5", 1), ("G5", 0.5), ("F5", 0.5), ("E5", 1),
    ("D5", 1), ("E5", 0.5), ("D5", 0.5), ("B4", 2),
    ("E5", 1), ("G5", 1), ("C6", 1), ("B5", 0.5), ("A5", 0.5),
    ("A5", 1), ("G5", 1), ("E5", 2),
    ("F5", 0.5), ("G5", 0.5), ("A5", 1), ("G5", 0.5), ("F5", 0.5), ("E5", 1),
    ("D5", 1), ("F5", 1), ("D5", 2),
]

GAME_CHORDS = [("G", "maj"), ("D", "maj"), ("E", "min"), ("C", "maj"), ("G", "maj"), ("D", "maj"),
               ("C", "maj"), ("D", "maj"), ("G", "maj"), ("E", "min"), ("C", "maj"), ("D", "maj")]
GAME_MELODY = [
    ("B4", .5), ("D5", .5), ("G5", 1), ("F#5", .5), ("G5", .5), ("D5", 1),
    ("A4", .5), ("D5", .5), ("F#5", 1), ("E5", .5), ("F#5", .5), ("A5", 1),
    ("G5", .5), ("F#5", .5), ("E5", 1), ("B4", .5), ("E5", .5), ("G5", 1),
    ("E5", .5), ("D5", .5), ("C5", 1), ("E5", .5), ("G5", .5), ("E5", 1),
    ("D5", .5), ("G5", .5), ("B5", 1), ("A5", .5), ("G5", .5), ("D5", 1),
    ("F#5", .5), ("A5", .5), ("D6", 1), ("A5", .5), ("F#5", .5), ("D5", 1),
    ("E5", .5), ("G5", .5), ("C6", 1), ("B5", .5), ("A5", .5), ("G5", 1),
    ("F#5", 1), ("A5", 1), ("D5", 2),
    ("B5", .5), ("A5", .5), ("G5", 1), ("D5", .5), ("G5", .5), ("B5", 1),
    ("B5", .5), ("A5", .5), ("G5", 1), ("E5", .5), ("G5", .5), ("B4", 1),
    ("C5", .5), ("E5", .5), ("G5", 1), ("A5", .5), ("G5", .5), ("E5", 1),
    ("F#5", 1), ("E5", .5), ("F#5", .5), ("D5", 2),
]


def main():
    effects = {
        "button.wav": fx_button, "click.wav": fx_click, "shuffle.wav": fx_shuffle, "win.wav": fx_win,
        "lose.wav": fx_lose, "gift.wav": fx_gift, "threestar.wav": fx_threestar, "ice.wav": fx_ice,
        "lock.wav": fx_lock, "stone.wav": fx_stone, "prop_reset.wav": fx_prop_reset,
        "prop_seek.wav": fx_prop_seek, "prop_time.wav": fx_prop_time, "lost_star.wav": fx_lost_star,
        "countdown.wav": fx_countdown, "go.wav": fx_go, "no.wav": fx_no,
    }
    # Long sustained tones sound louder than clicks at the same peak; pull them back a little.
    quieter = {"lose.wav": -5.0, "lost_star.wav": -5.0, "no.wav": -9.0}
    for name, fn in effects.items():
        write(name, fn(), SR, peak_db=quieter.get(name, -3.0))
    for i in range(8):
        write(f"clear{i + 1}.wav", fx_clear(i), SR)
    write("music_menu.wav", render_loop(96, 8, MENU_CHORDS, MENU_MELODY, "menu"), MUSIC_SR, loop=True)
    write("music_game.wav", render_loop(126, 12, GAME_CHORDS, GAME_MELODY, "game"), MUSIC_SR, loop=True)


if __name__ == "__main__":
    main()
