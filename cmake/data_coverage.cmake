# How much of what people type the data set understands: the sample lines a patient types (normal
# mode) and a doctor types (patient mode) through `pdr why --summary`, each also written with the
# diacritics a Slovak keyboard gives. It prints the figures and fails only when pdr itself fails; the
# figures are for reading, not a threshold.
#   cmake -DPDR=... -DSTAGE=... -DSAMPLES=... -P data_coverage.cmake
function(summary mode lines)
  execute_process(COMMAND ${PDR} why ${STAGE} ${ARGN} --summary
                  INPUT_FILE ${SAMPLES}/${lines}
                  OUTPUT_VARIABLE figures
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pdr why failed (${rc}) on ${lines}")
  endif()
  string(STRIP "${figures}" figures)
  message("${mode} mode, ${lines}: ${figures}")
endfunction()

summary(normal patient_lines.txt)
summary(normal patient_lines_diacritics.txt)
summary(patient doctor_lines.txt --patient)
summary(patient doctor_lines_diacritics.txt --patient)
summary(normal coverage_normal.txt)
summary(patient coverage_patient.txt --patient)
summary(normal dev3_normal.txt)
summary(patient dev3_patient.txt --patient)
summary(normal dev3_book_normal.txt)
summary(patient dev3_book_patient.txt --patient)
summary(normal dev4_normal.txt)
summary(patient dev4_patient.txt --patient)
foreach(set round1 round2_dev round2 round3 round4_dev round4 round5_dev round5 round6_dev round6)
  summary(normal blind/${set}_normal.txt)
  summary(patient blind/${set}_patient.txt --patient)
endforeach()
