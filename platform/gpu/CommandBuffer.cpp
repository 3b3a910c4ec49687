/*
 * Takes a command buffer from encoding to completion on the calling thread, without locks. One
 * encoder is tracked as open at a time; commit ends it, flushes GL, presents the drawables and
 * runs the handlers, and reset readies the buffer for another use.
 */
#include "platform/gpu/CommandBuffer.h"

#include <epoxy/gl.h>

#include "platform/gpu/BlitCommandEncoder.h"
#include "platform/gpu/Drawable.h"
#include "platform/gpu/RenderCommandEncoder.h"

namespace mtl {

void CommandBuffer::enqueue() {
  // A late call leaves a committed or completed status as it is.
  if (status_ == CommandBufferStatus::NotEnqueued) status_ = CommandBufferStatus::Enqueued;
}

std::shared_ptr<RenderCommandEncoder> CommandBuffer::renderCommandEncoderWithDescriptor(
    const RenderPassDescriptor& pass) {
  endOpenEncoder();
  // A count of 1 means only this buffer holds the encoder, as the weak openEncoder_ does not
  // count. One that a caller still keeps is not begun again; a new one replaces it as the spare.
  if (spareEncoder_ && spareEncoder_.use_count() == 1) {
    spareEncoder_->begin(pass);
  } else {
    spareEncoder_ = std::make_shared<RenderCommandEncoder>(resources_, pass);
  }
  openEncoder_ = spareEncoder_;
  return spareEncoder_;
}

std::shared_ptr<BlitCommandEncoder> CommandBuffer::blitCommandEncoder() {
  endOpenEncoder();
  return std::make_shared<BlitCommandEncoder>(resources_);
}

void CommandBuffer::presentDrawable(std::shared_ptr<Drawable> drawable) {
  if (drawable) drawables_.push_back(std::move(drawable));
}

void CommandBuffer::addCompletedHandler(CompletedHandler handler) {
  if (status_ == CommandBufferStatus::Completed) {
    handler(*this);
    return;
  }
  handlers_.push_back(std::move(handler));
}

void CommandBuffer::commit() {
  if (status_ == CommandBufferStatus::Committed || status_ == CommandBufferStatus::Completed) return;
  status_ = CommandBufferStatus::Committed;
  endOpenEncoder();
  glFlush();
  for (const auto& drawable : drawables_) drawable->present();
  drawables_.clear();
  // Set before the handlers run, so they see a completed buffer.
  status_ = CommandBufferStatus::Completed;
  // Handlers run from a second list, so one that adds a handler (run at once,
  // the buffer being complete) never changes the list being walked.
  running_.swap(handlers_);
  for (auto& handler : running_) handler(*this);
  // Frees what the handlers captured, but keeps the list's storage.
  running_.clear();
}

void CommandBuffer::reset() {
  status_ = CommandBufferStatus::NotEnqueued;
  openEncoder_.reset();
  drawables_.clear();
  handlers_.clear();
}

void CommandBuffer::endOpenEncoder() {
  if (auto encoder = openEncoder_.lock()) encoder->endEncoding();
  openEncoder_.reset();
}

}  // namespace mtl
