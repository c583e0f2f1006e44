# The spa played through by finger strokes from the title to the makeup.
shellbright_playthrough_test(spa)
