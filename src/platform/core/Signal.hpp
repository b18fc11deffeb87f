#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace dz {

// A list of listeners raised together (a scene event). Listeners are removed by the id Add returned; one removed
// while the signal is being raised is not called afterwards. Listeners reach other objects through Ref<T>.
template <class... Args> class Signal {
  public:
    int Add(std::function<void(Args...)> listener)
    {
        int id = nextId_++;
        entries_.push_back(Entry{id, std::move(listener)});
        return id;
    }
    void Remove(int id)
    {
        for (Entry& e : entries_) {
            if (e.id == id) {
                e.listener = nullptr;
            }
        }
        Compact();
    }
    void Clear()
    {
        for (Entry& e : entries_) {
            e.listener = nullptr;
        }
        Compact();
    }
    bool Empty() const
    {
        for (const Entry& e : entries_) {
            if (e.listener) {
                return false;
            }
        }
        return true;
    }
    void Raise(Args... args)
    {
        ++raising_;
        // Listeners added during the raise wait for the next one.
        std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (entries_[i].listener) {
                auto call = entries_[i].listener;
                call(args...);
            }
        }
        --raising_;
        Compact();
    }

  private:
    struct Entry {
        int id;
        std::function<void(Args...)> listener;
    };
    void Compact()
    {
        if (raising_ == 0) {
            std::erase_if(entries_, [](const Entry& e) { return !e.listener; });
        }
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int raising_ = 0;
};

} // namespace dz
