"""The goal sign: a rounded board with a chequered flag, on transparency; the game writes GOAL on
it in the player's language."""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf"


def goal_sign() -> Image.Image:
    w, h = 1024, 384  # 1.6 : 0.6, the sign's shape in the maze
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((8, 8, w - 8, h - 8), radius=70, fill=(40, 40, 48, 235))
    d.rounded_rectangle((26, 26, w - 26, h - 26), radius=56, fill=(230, 40, 40, 255))
    d.rounded_rectangle((40, 40, w - 40, h - 40), radius=46, outline=(255, 255, 255, 255), width=8)
    # A chequered flag on the left.
    fx, fy, cell = 90, 95, 34
    d.rectangle((fx - 12, fy - 10, fx - 2, h - 70), fill=(250, 250, 250, 255))
    for row in range(5):
        for col in range(5):
            color = (20, 20, 20, 255) if (row + col) % 2 == 0 else (250, 250, 250, 255)
            d.rectangle((fx + col * cell, fy + row * cell, fx + (col + 1) * cell - 1,
                         fy + (row + 1) * cell - 1), fill=color)
    # The words go right of the flag, between x 300 and 984, 210 pixels high (goal_sign.h).
    return img.resize((512, 192), Image.LANCZOS)


def main(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    goal_sign().save(images / "goal.png", optimize=True)


def chevron(c: int, top: int, half_width: int, rise: int, thickness: int):
    """A "^" band: its apex at (c, top), its arms `half_width` out and `rise` down."""
    return [(c, top), (c + half_width, top + rise), (c + half_width, top + rise + thickness),
            (c, top + thickness), (c - half_width, top + rise + thickness),
            (c - half_width, top + rise)]


def compass(color, chevrons: int) -> Image.Image:
    """A pointer toward the image's top edge, in a translucent ring. Far from the goal it is one
    arrow; nearer, two and then three chevrons, so that the distance reads from the shape as
    well as the colour."""
    size = 512
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    c = size // 2
    d.ellipse((24, 24, size - 24, size - 24), outline=color + (200,), width=22)
    d.ellipse((60, 60, size - 60, size - 60), fill=(255, 255, 255, 70))
    if chevrons == 1:
        shapes = [[(c, 40), (c + 150, c + 60), (c + 55, c + 30), (c + 55, size - 70),
                   (c - 55, size - 70), (c - 55, c + 30), (c - 150, c + 60)]]
    else:
        # Stacked with their lowest corners where the arrow's foot is, inside the ring.
        thickness, pitch = {2: (95, 125), 3: (70, 95)}[chevrons]
        rise, half_width, bottom = 100, 130, c + 150
        top = bottom - (rise + thickness + (chevrons - 1) * pitch)
        shapes = [chevron(c, top + i * pitch, half_width, rise, thickness)
                  for i in range(chevrons)]
    for shape in shapes:
        d.polygon([(x + 10, y + 10) for x, y in shape], fill=(0, 0, 0, 90))
    for shape in shapes:
        d.polygon(shape, fill=color + (255,), outline=(255, 255, 255, 255), width=12)
    return img.resize((256, 256), Image.LANCZOS)


# Each distance's colour and shape: red and one arrow while far, yellow and two chevrons
# within half the way, green and three within a quarter.
COMPASSES = {"red": ((225, 40, 40), 1), "yellow": ((245, 200, 30), 2), "green": ((40, 190, 70), 3)}


def compasses(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    for name, (color, chevrons) in COMPASSES.items():
        compass(color, chevrons).save(images / f"compass_{name}.png", optimize=True)


def floor_mark(kind: str) -> Image.Image:
    """The marks laid over the tinted floor tiles of the start, the goal and the trail, so that
    they differ in pattern as well as colour: dark stripes at the start, the chequer of a
    finish flag at the goal, paw prints along the trail. Transparent between the marks."""
    size = 256
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if kind == "start":
        band = size // 8
        for k in range(-size, 2 * size, 2 * band):
            d.polygon([(k, 0), (k + band, 0), (k + band - size, size), (k - size, size)],
                      fill=(20, 30, 20, 200))
    elif kind == "goal":
        cell = size // 4
        for row in range(4):
            for col in range(4):
                if (row + col) % 2 == 0:
                    d.rectangle((col * cell, row * cell, (col + 1) * cell - 1, (row + 1) * cell - 1),
                                fill=(0, 0, 0, 205))
    else:
        # Two prints, one a little ahead of the other, as a small animal leaves them.
        for px, py in ((78, 176), (178, 80)):
            d.ellipse((px - 38, py - 28, px + 38, py + 40), fill=(60, 40, 25, 215))
            for dx, dy in ((-42, -44), (-15, -64), (15, -64), (42, -44)):
                d.ellipse((px + dx - 15, py + dy - 17, px + dx + 15, py + dy + 17),
                          fill=(60, 40, 25, 215))
    return img.resize((128, 128), Image.LANCZOS)


def floor_marks(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    for kind in ("start", "goal", "trail"):
        floor_mark(kind).save(images / f"mark_{kind}.png", optimize=True)


BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def outlined_text(d: ImageDraw.ImageDraw, xy, text, font, fill, outline, width) -> None:
    """Text with a solid outline of `width` pixels, as the signs in the maze have."""
    d.text(xy, text, font=font, fill=fill, stroke_width=width, stroke_fill=outline)


def title_logo() -> Image.Image:
    """The game's name over a strip of maze. The top quarter stays clear: the title screen
    puts a line of its own there; so does the bottom fifth, where it draws the tagline in the
    player's language."""
    w, h = 2000, 800  # 2.0 : 0.8, the logo's card on the title screen
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    # A strip of maze seen from above: walls in a fixed pattern, the start in green at the
    # left and the goal in red at the right.
    cell, top, rows = 80, 250, 4
    left, right = 80, w - 80
    d.rounded_rectangle((left - 30, top - 30, right + 30, top + rows * cell + 30), radius=40,
                        fill=(40, 40, 48, 215))
    wall = (170, 140, 95, 255)
    d.rectangle((left, top - 8, right, top + 8), fill=wall)
    d.rectangle((left, top + rows * cell - 8, right, top + rows * cell + 8), fill=wall)
    for col in range((right - left) // cell + 1):
        x = left + col * cell
        for row in range(rows):
            if (col * 7 + row * 3) % 5 in (0, 2):
                d.rectangle((x - 8, top + row * cell, x + 8, top + (row + 1) * cell), fill=wall)
            if (col * 5 + row * 11) % 7 == 0 and x + cell <= right:
                d.rectangle((x, top + row * cell - 8, x + cell, top + row * cell + 8), fill=wall)
    d.rectangle((left + 14, top + cell + 14, left + cell - 14, top + 2 * cell - 14),
                fill=(40, 190, 70, 255))
    d.rectangle((right - cell + 14, top + 2 * cell + 14, right - 14, top + 3 * cell - 14),
                fill=(230, 40, 40, 255))
    font = ImageFont.truetype(BOLD, 300)
    text = "Quillorn"
    box = d.textbbox((0, 0), text, font=font, stroke_width=18)
    tx = (w - (box[2] - box[0])) // 2 - box[0]
    ty = top + (rows * cell - (box[3] - box[1])) // 2 - box[1]
    outlined_text(d, (tx + 16, ty + 16), text, font, (0, 0, 0, 140), (0, 0, 0, 140), 18)
    outlined_text(d, (tx, ty), text, font, (255, 205, 40, 255), (90, 40, 0, 255), 18)
    return img.resize((1000, 400), Image.LANCZOS)


def confetti() -> Image.Image:
    """Confetti and streamers on transparency, thinning toward the middle where the sign is."""
    import math
    import random

    rng = random.Random(20261215)  # the same picture on every run
    w, h = 1440, 1000  # 1.3 : 0.9, the confetti's card on the goal screen
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    colors = [(255, 80, 80), (255, 200, 40), (80, 200, 255), (120, 230, 110),
              (230, 120, 255), (255, 150, 60), (255, 255, 255)]

    # Kept clear: every text that the goal and name-entry screens draw over the card, with a
    # little room (in screen units, x across, z up; the card spans x -1.3..1.3, z -0.9..0.9):
    # the rank-in line; the instruction, the name entry and the time sentence; the notices
    # and the "[Enter]" line, which has no shadow and would be lost among the pieces; and the
    # credit strip in the top-right corner, whose translucent plate would show them through.
    clear_zones = [(-1.15, 1.15, -0.03, 0.23), (-0.98, 0.98, -0.50, -0.02),
                   (-0.74, 0.74, -0.86, -0.48), (0.17, 1.3, 0.73, 0.9)]

    def in_band(x: float, y: float, margin: float = 0.0) -> bool:
        for left, right, bottom, top in clear_zones:
            x0, x1 = (left + 1.3) / 2.6 * w, (right + 1.3) / 2.6 * w
            y0, y1 = (0.9 - top) / 1.8 * h, (0.9 - bottom) / 1.8 * h
            if x0 - margin < x < x1 + margin and y0 - margin < y < y1 + margin:
                return True
        return False

    for _ in range(26):
        color = rng.choice(colors)
        x0 = rng.uniform(0, w)
        amp, phase = rng.uniform(20, 60), rng.uniform(0, 2 * math.pi)
        points = [(x0 + amp * math.sin(phase + y / 60.0), y) for y in range(0, h, 10)]
        if math.dist((x0, h / 2), (w / 2, h / 2)) < 360:
            continue
        # Broken where it would cross the band.
        run = []
        for point in points + [None]:
            if point is not None and not in_band(*point, margin=8):
                run.append(point)
                continue
            if len(run) > 1:
                d.line(run, fill=color + (200,), width=10, joint="curve")
            run = []
    for _ in range(900):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        # Fewer pieces over the middle, so the sign and the time stay readable.
        dx, dy = (x - w / 2) / (w / 2), (y - h / 2) / (h / 2)
        if dx * dx + dy * dy < 0.55 and rng.random() < 0.85:
            continue
        if in_band(x, y, margin=30):
            continue
        color = rng.choice(colors)
        size, angle = rng.uniform(10, 26), rng.uniform(0, math.pi)
        c, s = math.cos(angle) * size, math.sin(angle) * size
        piece = [(x - c, y - s / 2), (x + s / 2, y - c), (x + c, y + s / 2), (x - s / 2, y + c)]
        d.polygon(piece, fill=color + (235,))
    return img.resize((720, 500), Image.LANCZOS)


def screens(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    title_logo().save(images / "title.png", optimize=True)
    confetti().save(images / "party.png", optimize=True)


def choice_face(selected: bool) -> Image.Image:
    """The plate of a choice as the menu and the ranking show it, 2 : 1 like their buttons,
    without words: the game draws the choice's caption and the small line under it in the
    player's language (choice_plate.h gives their places, sizes and colours). The selected
    one is lit: a warm filled plate with a white rim; the others are dim plates."""
    w, h = 800, 400
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if selected:
        d.rounded_rectangle((8, 8, w - 8, h - 8), radius=70, fill=(255, 255, 255, 255))
        d.rounded_rectangle((26, 26, w - 26, h - 26), radius=56, fill=(255, 170, 20, 255))
        d.rounded_rectangle((26, 26, w - 26, h // 2), radius=56, fill=(255, 205, 70, 255))
    else:
        d.rounded_rectangle((8, 8, w - 8, h - 8), radius=70, fill=(110, 110, 125, 200))
        d.rounded_rectangle((26, 26, w - 26, h - 26), radius=56, fill=(35, 35, 48, 220))
    return img.resize((400, 200), Image.LANCZOS)


def focus_frame() -> Image.Image:
    """A glowing rim, clear inside: it is stretched over whichever menu row has the focus."""
    from PIL import ImageFilter

    w, h = 1200, 160
    glow = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    ImageDraw.Draw(glow).rounded_rectangle((14, 14, w - 14, h - 14), radius=40,
                                           outline=(120, 230, 255, 255), width=16)
    glow = glow.filter(ImageFilter.GaussianBlur(8))
    d = ImageDraw.Draw(glow)
    d.rounded_rectangle((16, 16, w - 16, h - 16), radius=38, outline=(230, 250, 255, 255),
                        width=7)
    return glow.resize((600, 80), Image.LANCZOS)


def menu_button(size, fill, rim, margin=0) -> Image.Image:
    """A pushable plate with a lighter top half and a dark rim, `margin` pixels clear above
    and below it. The game draws its caption, white outlined in the rim's colour."""
    w, h = size
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    top, bottom = 6 + margin, h - 6 - margin
    radius = (bottom - top) // 3
    d.rounded_rectangle((6, top, w - 6, bottom), radius=radius, fill=rim)
    d.rounded_rectangle((20, top + 14, w - 20, bottom - 14), radius=radius - 14, fill=fill)
    lighter = tuple(min(255, c + 45) for c in fill[:3]) + (255,)
    middle = (top + bottom) // 2
    d.rounded_rectangle((20, top + 14, w - 20, middle), radius=radius - 14, fill=lighter)
    d.rectangle((20, middle - 30, w - 20, middle), fill=lighter)
    return img.resize((w // 2, h // 2), Image.LANCZOS)


def menu(out_dir: Path) -> None:
    images = out_dir / "images"
    images.mkdir(parents=True, exist_ok=True)
    choice_face(False).save(images / "choice.png", optimize=True)
    choice_face(True).save(images / "selected_choice.png", optimize=True)
    focus_frame().save(images / "focus_frame.png", optimize=True)
    # Shaped like their buttons: 1 : 0.33 and 1 : 0.31. The ranking and version buttons sit
    # so close that their cards overlap: their plates keep clear of the cards' top and bottom.
    menu_button((1200, 396), (40, 170, 70, 255), (10, 60, 20, 255)).save(
        images / "start.png", optimize=True)
    menu_button((1000, 310), (50, 110, 200, 255), (15, 35, 80, 255), 34).save(
        images / "ranking.png", optimize=True)
    menu_button((1000, 310), (120, 120, 135, 255), (40, 40, 50, 255), 34).save(
        images / "version.png", optimize=True)
