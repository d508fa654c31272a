# What the programmes share: the serial queue of their judgements, the stage ladder, the loading
# of a player's progress, the stage colours and the random source of their draws.
list(APPEND TARVEX_PROGRAMMES_SOURCES
  shared/serial_queue.cpp shared/serial_queue.h
  shared/stage_colors.h
  shared/stage_ladder.h
  shared/certificate_issuing.h
  shared/progress_loading.h
  shared/programme_random.cpp shared/programme_random.h
)
