"""The build step of the Python package: CMake builds the compiled module
_zregion for the interpreter that runs this script, and setuptools puts it
into the wheel beside the package's Python files. The module links the
computation statically, so the wheel needs nothing from the build tree."""

import os
import pathlib
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", "4")
        subprocess.check_call([
            "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
            "-DZREGION_TESTS=OFF", "-DZREGION_BENCHMARKS=OFF", "-DZREGION_BATCH_LIBRARY=OFF",
            "-DZREGION_PYTHON=ON", f"-DPython_EXECUTABLE={sys.executable}"])
        subprocess.check_call(["cmake", "--build", str(build), "--target", "zregion_python", "-j", jobs])
        built = next((build / "python" / "zregion").glob("_zregion*.so"))
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        self.copy_file(str(built), str(target))


setup(
    version=(ROOT / "VERSION").read_text().strip(),
    ext_modules=[Extension("zregion._zregion", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
