"""Regenerates every committed asset under the folder given (default: assets)."""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))

import make_icon  # noqa: E402


def main() -> None:
    out_dir = Path(sys.argv[1] if len(sys.argv) > 1 else "assets")
    make_icon.main(out_dir)


if __name__ == "__main__":
    main()
