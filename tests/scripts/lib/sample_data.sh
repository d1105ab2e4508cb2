# Sourced by the script tests that boot the game on the full sample data.

# sample_data_into BUILD FOLDER: a private copy of the full sample data in FOLDER. The build
# writes that data once for the tests (its folder stamped ".complete" when whole); a copy costs
# a fraction of writing it again, which under the sanitizers is seconds of CPU for each test.
# Without a whole copy (only the game and the tools built) the writer makes it here.
sample_data_into() {
  local build="$1" folder="$2" copy="$1/tests/sample-data"
  if [ -f "$copy/.complete" ]; then
    cp -a "$copy" "$folder"
    rm -f "$folder/.complete"
  else
    "$build/bin/tool_sampledata" "$folder"
  fi
}
