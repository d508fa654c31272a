# What the programmes share: the serial queue of their judgements and the stage colours.
list(APPEND TARVEX_PROGRAMMES_SOURCES
  shared/serial_queue.cpp shared/serial_queue.h
  shared/stage_colors.h
)
