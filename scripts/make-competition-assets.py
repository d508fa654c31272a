#!/usr/bin/env python3
"""Writes the recorded competitions the match simulations play against (assets/competitions/).

Everything in these files is synthetic: the athletes' names are made up from syllables, and the
scores, series and shot positions are drawn from a fixed seed, so running the script again gives
the same files. Nation codes are ordinary three-letter codes.

    scripts/make-competition-assets.py [output folder]
"""

import json
import math
import os
import random
import sys

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "competitions")
rng = random.Random(20260215)

SYLLABLES = ["ka", "ro", "vi", "ten", "mar", "lo", "dre", "sa", "nu", "bel", "ti", "gor", "an", "esh", "ul",
             "pra", "mi", "zor", "ke", "lin", "da", "vo", "ry", "sel", "ha", "quin", "bo", "tev", "ja", "nor"]
NATIONS = ["AUT", "BRA", "CHN", "CZE", "EGY", "ESP", "FIN", "FRA", "GER", "HUN", "IND", "ITA", "JPN",
           "KAZ", "KOR", "MGL", "NOR", "POL", "SRB", "SUI", "SVK", "SWE", "THA", "TUR", "UKR", "USA", "VIE"]
EVENTS = [
    ("APM", "10m Air Pistol Men", "pistol", "men"),
    ("APW", "10m Air Pistol Women", "pistol", "women"),
    ("ARM", "10m Air Rifle Men", "rifle", "men"),
    ("ARW", "10m Air Rifle Women", "rifle", "women"),
]
used_names = set()


def word(parts):
    return "".join(rng.choice(SYLLABLES) for _ in range(parts)).capitalize()


def athlete_name():
    while True:
        name = f"{word(rng.randint(2, 3))} {word(rng.randint(2, 3)).upper()}"
        if name not in used_names:
            used_names.add(name)
            return name


def is_pistol(code):
    return code.startswith("AP")


def summing_to(target, count, low, high, spread):
    """`count` whole numbers in [low, high] around target / count whose sum is `target`."""
    vals = [min(high, max(low, round(rng.gauss(target / count, spread)))) for _ in range(count)]
    while sum(vals) != target:
        i = rng.randrange(count)
        if sum(vals) < target and vals[i] < high:
            vals[i] += 1
        elif sum(vals) > target and vals[i] > low:
            vals[i] -= 1
    return vals


def shot_scores(code, total):
    """60 decimal shot scores whose sum (floors for pistol, decimals for rifle) is `total`."""
    if is_pistol(code):
        return [round(v + rng.randint(0, 9) / 10, 1) for v in summing_to(total, 60, 6, 10, 0.8)]
    return [v / 10 for v in summing_to(round(total * 10), 60, 95, 109, 3)]


def shot_objects(code, scores):
    ring = 0.008 if is_pistol(code) else 0.0025  # ring width in metres
    shots = []
    for n, score in enumerate(scores, start=1):
        r = max(0.0, (10.9 - score) * ring + rng.uniform(0, ring / 10))
        a = rng.uniform(0, 2 * math.pi)
        shots.append({
            "shot_number": n,
            "score": score,
            "inner_ten": score >= (10.3 if is_pistol(code) else 10.5),
            "x": round(r * math.cos(a), 5),
            "y": round(r * math.sin(a), 5),
        })
    return shots


def series_of(code, scores):
    out = []
    for s in range(0, len(scores), 10):
        block = scores[s:s + 10]
        out.append(sum(math.floor(v) for v in block) if is_pistol(code) else round(sum(block), 1))
    return out


def total_text(code, total, inner):
    return f"{total}-{inner}x" if is_pistol(code) else f"{total:.1f}-{inner}x"


def competitor(code, rank, total, with_shots):
    scores = shot_scores(code, total)
    inner = sum(1 for v in scores if v >= (10.3 if is_pistol(code) else 10.5))
    c = {
        "rank": rank,
        "name": athlete_name(),
        "nation": rng.choice(NATIONS),
        "total": total_text(code, total, inner),
        "total_numeric": total,
        "inner_tens": inner,
        "series": series_of(code, scores),
        "athlete_running_id": f"SYN{rng.randint(100000, 999999)}",
        "num_shots": 60,
    }
    if with_shots:
        c["shots"] = shot_objects(code, scores)
    return c


def field_totals(code, size):
    if is_pistol(code):
        totals = sorted((rng.randint(548, 592) for _ in range(size)), reverse=True)
    else:
        totals = sorted((round(rng.uniform(608.0, 634.5), 1) for _ in range(size)), reverse=True)
    return totals


COMPETITIONS = [
    ("olympic_games_2024_paris_10m.json", "Olympic Games Paris 2024", "Paris", "FRA", "2024-07-27", "2024-08-05"),
    ("2025-06_ISSF_World_Cup_Rifle_Pistol_Munich_10m.json", "ISSF World Cup Rifle/Pistol", "Munich", "GER", "2025-06-06", "2025-06-13"),
    ("2025-08_16th_Asian_Shooting_Championship_Shymkent_10m.json", "16th Asian Shooting Championship", "Shymkent", "KAZ", "2025-08-16", "2025-08-30"),
    ("2025-09_ISSF_World_Cup_Rifle_Pistol_Ningbo_10m.json", "ISSF World Cup Rifle/Pistol", "Ningbo", "CHN", "2025-09-08", "2025-09-16"),
    ("2025-11_ISSF_World_Championship_Rifle_Pistol_Cairo_10m.json", "ISSF World Championship Rifle/Pistol", "Cairo", "EGY", "2025-11-06", "2025-11-17"),
    ("2025-12_ISSF_World_Cup_Final_Doha_10m.json", "ISSF World Cup Final", "Doha", "QAT", "2025-12-03", "2025-12-08"),
    ("2025-12_SEA_Games_Bangkok_10m.json", "SEA Games", "Bangkok", "THA", "2025-12-10", "2025-12-18"),
    ("2026-01_ISSF_Grand_Prix_10m_Rifle_Pistol_Ruse_10m.json", "ISSF Grand Prix 10m Rifle/Pistol", "Ruse", "BUL", "2026-01-20", "2026-01-27"),
    ("2026-02_Asian_Championship_Rifle_Pistol_New_Delhi_10m.json", "Asian Championship Rifle/Pistol", "New Delhi", "IND", "2026-02-02", "2026-02-12"),
    ("2026-02_European_Championship_10m_Yerevan_10m.json", "European Championship 10m", "Yerevan", "ARM", "2026-02-24", "2026-03-04"),
]


def write(name, data):
    with open(os.path.join(OUT, name), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")


def competition_files():
    for index, (file, name, city, country, start, end) in enumerate(COMPETITIONS):
        events = []
        for code, ename, discipline, gender in EVENTS:
            event = {"code": code, "name": ename, "distance": "10m", "discipline": discipline, "gender": gender}
            # The last competition recorded no qualification for the women's rifle: an event
            # without a field.
            if not (index == len(COMPETITIONS) - 1 and code == "ARW"):
                size = rng.randint(24, 36)
                totals = field_totals(code, size)
                competitors = [competitor(code, rank, total, rank % 3 != 0) for rank, total in enumerate(totals, 1)]
                event["qualification"] = {"total_competitors": size, "competitors": competitors}
            events.append(event)
        write(file, {"competition": {"name": name, "city": city, "country": country, "start_date": start,
                                     "end_date": end}, "events": events})


FINALS = [
    # competition, city, date, entries
    ("Olympic Games Paris 2024", "Paris", "2024-07-28", 8),
    ("ISSF World Cup Rifle/Pistol", "Munich", "2025-06-07", 8),
    ("ISSF World Cup Rifle/Pistol", "Ningbo", "2025-09-09", 8),
    ("ISSF World Championship Rifle/Pistol", "Cairo", "2025-11-08", 8),
    ("SEA Games", "Bangkok", "2025-12-12", 8),
    ("ISSF Grand Prix 10m Rifle/Pistol", "Ruse", "2026-01-22", 7),
    ("National Championship 10m", "Lahti", "2025-10-04", 8),
    ("Club Invitational Cup", "Brno", "2025-05-17", 6),
]
TRANSLATED = [
    ("燃ゆる感動かごしま国体2023\u3000ライフル射撃", "Kagoshima", "2023-10-09", 8),
    ("SAGA2024国民スポーツ大会ライフル射撃競技会", "Saga", "2024-10-07", 8),
]


def final_shot_scores(total):
    return [v / 10 for v in summing_to(round(total * 10), 24, 85, 109, 4)]


def finals_files():
    for code, *_ in EVENTS:
        entries = []
        finals = FINALS + (TRANSLATED if not is_pistol(code) else [])
        for competition, city, date, size in finals:
            # Ranks 1..size; the finalist out first shot the fewest shots of the final.
            base = 245.0 if is_pistol(code) else 253.0
            for rank in range(1, size + 1):
                shots_fired = 24 - 2 * max(0, rank - 2) if rank > 2 else 24
                shots_fired = min(24, max(10, shots_fired))
                per_shot = (base - rank * 1.5) / 24
                total = round(per_shot * shots_fired + rng.uniform(-1, 1), 1)
                scores = final_shot_scores(total * 24 / shots_fired)[:shots_fired]
                total = round(sum(scores), 1)
                series = [round(sum(scores[0:5]), 1), round(sum(scores[5:10]), 1)] + \
                         [round(sum(scores[i:i + 2]), 1) for i in range(10, shots_fired, 2)]
                entries.append({
                    "name": athlete_name(),
                    "nation": rng.choice(NATIONS),
                    "rank": rank,
                    "total_numeric": total,
                    "num_shots": shots_fired,
                    "series": series,
                    "shots": shot_objects(code, scores),
                    "competition": competition,
                    "city": city,
                    "country": "",
                    "date": date,
                })
        write(f"10m_finals_{code}.json", {"entries": entries})


TIERS = {
    "pistol": [("Beginner", 0, 560), ("Amateur", 560, 570), ("Pro", 570, 578), ("Elite", 578, 584), ("Champion", 584, None)],
    "rifle": [("Beginner", 0, 615), ("Amateur", 615, 621), ("Pro", 621, 626), ("Elite", 626, 630), ("Champion", 630, None)],
}


def difficulty_file():
    levels, events = {}, {}
    for code, _, discipline, _ in EVENTS:
        tiers = TIERS[discipline]
        levels[code] = [{"level": n, "min_score": lo, **({"max_score": hi} if hi is not None else {})} for n, lo, hi in tiers]
        events[code] = {}
        for name, lo, hi in tiers:
            low = max(lo, 540 if discipline == "pistol" else 598)
            high = (hi - 1) if hi is not None else (594 if discipline == "pistol" else 636)
            athletes = []
            for _ in range(20):
                total = rng.randint(low, high) if discipline == "pistol" else round(rng.uniform(low, high - 0.1 if hi else high), 1)
                scores = shot_scores(code, total)
                inner = sum(1 for v in scores if v >= (10.3 if discipline == "pistol" else 10.5))
                athletes.append({"name": athlete_name(), "nation": rng.choice(NATIONS),
                                 "total": total_text(code, total, inner), "total_numeric": total,
                                 "inner_tens": inner, "series": series_of(code, scores)})
            athletes.sort(key=lambda a: a["total_numeric"], reverse=True)
            events[code][name] = {"athletes": athletes}
    write("difficulty_levels.json", {"levels": levels, "events": events})


os.makedirs(OUT, exist_ok=True)
competition_files()
finals_files()
difficulty_file()
