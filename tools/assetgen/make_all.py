"""Regenerates every committed asset under the folder given (default: assets), and the
desktop icons under the second folder given (default: dist/icons)."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))

import character  # noqa: E402
import images  # noqa: E402
import licence  # noqa: E402
import make_icon  # noqa: E402
import models  # noqa: E402
import sounds  # noqa: E402
import textures  # noqa: E402


def main() -> None:
    out_dir = Path(sys.argv[1] if len(sys.argv) > 1 else "assets")
    icon_dir = Path(sys.argv[2] if len(sys.argv) > 2 else "dist/icons")
    make_icon.main(out_dir)
    make_icon.desktop_icons(icon_dir)
    textures.main(out_dir)
    models.main(out_dir)
    images.main(out_dir)
    images.compasses(out_dir)
    images.floor_marks(out_dir)
    images.screens(out_dir)
    images.menu(out_dir)
    character.main(out_dir)
    sounds.main(out_dir)
    licence.main(out_dir)


if __name__ == "__main__":
    main()
